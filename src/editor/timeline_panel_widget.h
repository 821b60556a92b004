// A timeline picture with its controls: the picture (zoomed with the wheel
// or + and −, scrolled with the bar beneath or ← and →, Home to see it
// whole), a cursor that reads the time under the pointer, the findings'
// texts on hover and in a list, and the same events as a table for those
// who do not see the picture. The trial timeline and the sequence strip
// fill it with their scene and rows.
#pragma once

#include "runner/timeline_scene.h"
#include "runner/trial_timeline_scene.h"

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QPainter;
class QScrollBar;
class QTableView;

namespace vokarin {

class ListTableModel;

// Paints a scene at the painter's origin.
void paintTimelineScene(QPainter& painter, const TimelineScene& scene);

struct TimelineContent {
    std::function<TimelineScene(const TimelineView&)> scene; // nothing: an empty picture
    TimeSpan span;                                           // the times the whole view shows
    int height = 0;                                          // of the picture, px
    std::vector<QString> headings;                           // of the table
    std::vector<std::array<std::string, 5>> rows;            // UTF-8
    std::vector<QString> findings;                           // the scene's finding areas name them
    QString summary;                                         // a line above the picture
};

class TimelinePanel;

// The picture, built for its own width, with the cursor line over it; it
// takes the keys that zoom and scroll.
class TimelineCanvas : public QWidget {
  public:
    explicit TimelineCanvas(TimelinePanel& panel);
    TimelineView view;
    int cursorX = -1; // the cursor line, -1 for none
    // The scene of the present view (built again when the view changed).
    const TimelineScene& scene();
    void contentChanged() { built_ = false; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent*) override;

  private:
    TimelinePanel& panel_;
    TimelineScene scene_;
    TimelineView builtView_;
    bool built_ = false;
};

class TimelinePanel : public QWidget {
    Q_OBJECT
  public:
    // `name` names the picture and its table for screen readers.
    TimelinePanel(const QString& name, QWidget* parent = nullptr);

    // Shows new content; keeps the zoom and scroll when `keepView` and the
    // span is the same length, else shows it whole.
    void setContent(TimelineContent content, bool keepView = false);

    const TimelineView& view() const;
    // Zooms by `factor` (above 1: in) keeping the time at x where it is.
    void zoomBy(double factor, int x);
    void scrollToTime(double ms);
    void showWhole();

    TimelineCanvas* canvas() const { return canvas_; }
    QScrollBar* scrollBar() const { return scroll_; }
    QLabel* cursorLabel() const { return cursor_; }
    QLabel* summaryLabel() const { return summary_; }
    QListWidget* findingList() const { return findings_; }
    QTableView* table() const { return table_; }
    const TimelineContent& content() const { return content_; }

  private:
    friend class TimelineCanvas;
    TimelineView wholeView() const;
    void viewChanged();
    void resized();
    void pointerAt(int x, int y);

    TimelineContent content_;
    bool whole_ = true; // showing it whole: a resize keeps it whole
    TimelineCanvas* canvas_;
    QScrollBar* scroll_;
    QLabel* cursor_;
    QLabel* summary_;
    QListWidget* findings_;
    QTableView* table_;
    ListTableModel* model_;
};

} // namespace vokarin
