/*
 * Draws a zoomable picture of events over time and keeps a scroll bar, a time readout, a list and
 * a table beside it. The canvas holds the view, that is the zoom in ms per pixel and the time at
 * the left edge of the time area, and hands its wheel, key, pointer and resize events to the
 * panel. Changes of view there end in viewChanged, which clamps the scroll, sets the bar and asks
 * for a repaint. Painting then calls scene(), which builds the scene again only when the view or
 * the content has changed.
 */
#include "editor/timeline_panel_widget.h"

#include "ui/list_table_widget.h"
#include "ui/ui_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace vokarin {

namespace {

constexpr double kZoomStep = 1.25; // a wheel notch or a key press
constexpr double kMinMsPerPixel = 0.05;
constexpr int kScrollDivisions = 10; // ← and → move a tenth of the view
constexpr int kCellRoom = 8;         // added to a column's fitted width

QColor qColour(Colour c) {
    return QColor(c.red, c.green, c.blue);
}

Qt::Alignment qAlign(SceneAlign a) {
    switch (a) {
    case SceneAlign::Centre:
        return Qt::AlignHCenter;
    case SceneAlign::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

QRect qRect(const Rect& r) {
    return QRect(r.x, r.y, r.width, r.height);
}

} // namespace

// Boxes are painted in list order and the texts after them, so a later box covers an earlier one
// and no box hides a text.
void paintTimelineScene(QPainter& painter, const TimelineScene& scene) {
    painter.fillRect(QRect(0, 0, scene.width, scene.height), Qt::white);
    for (const SceneBox& b : scene.boxes)
        painter.fillRect(qRect(b.rect), qColour(b.colour));
    for (const SceneText& t : scene.texts) {
        painter.setPen(qColour(t.colour));
        painter.drawText(qRect(t.box), qAlign(t.align) | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromStdString(t.text));
    }
}

TimelineCanvas::TimelineCanvas(TimelinePanel& panel) : QWidget(&panel), panel_(panel) {
    setObjectName("timelinePicture");
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held, and the readout would
    // not follow the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Takes the size from the widget at each call, so the panel sets only zoom and scroll. The built
// view is the cache's key; content is not part of it, which is why contentChanged() must be called
// after new content.
const TimelineScene& TimelineCanvas::scene() {
    view.width = width();
    view.height = height();
    if (!built_ || builtView_.width != view.width || builtView_.msPerPixel != view.msPerPixel ||
        builtView_.scrollMs != view.scrollMs || builtView_.height != view.height) {
        scene_ = panel_.content_.scene ? panel_.content_.scene(view) : TimelineScene{};
        builtView_ = view;
        built_ = true;
    }
    return scene_;
}

QSize TimelineCanvas::sizeHint() const {
    return {600, panel_.content_.height};
}

void TimelineCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintTimelineScene(painter, scene());
    // The line belongs to the time area, not to the lane names; the -1 of no cursor fails the same
    // test.
    if (cursorX >= kLaneNameWidth)
        painter.fillRect(QRect(cursorX, 0, 1, height()), QColor(90, 90, 90));
    if (hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TimelineCanvas::wheelEvent(QWheelEvent* e) {
    // Qt counts 120 units to a wheel notch. Finer devices send fractions: 60 units zoom by 1.25 to
    // the power 0.5, about 1.12, and a full notch back by 0.8.
    const double notches = e->angleDelta().y() / 120.0;
    panel_.zoomBy(std::pow(kZoomStep, notches), static_cast<int>(e->position().x()));
    e->accept();
}

void TimelineCanvas::mouseMoveEvent(QMouseEvent* e) {
    panel_.pointerAt(static_cast<int>(e->position().x()), static_cast<int>(e->position().y()));
}

void TimelineCanvas::leaveEvent(QEvent*) {
    cursorX = -1;
    update();
}

void TimelineCanvas::keyPressEvent(QKeyEvent* e) {
    // A key press has no pointer position, so zooming keeps the middle of the time area in place.
    const int middle = kLaneNameWidth + (width() - kLaneNameWidth) / 2;
    // With 500 px of time area at 2 ms per pixel the view spans 1000 ms, and one press moves it by
    // 100 ms.
    const double step = (width() - kLaneNameWidth) * view.msPerPixel / kScrollDivisions;
    switch (e->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        panel_.zoomBy(kZoomStep, middle);
        break;
    case Qt::Key_Minus:
        panel_.zoomBy(1 / kZoomStep, middle);
        break;
    case Qt::Key_Left:
        panel_.scrollToTime(view.scrollMs - step);
        break;
    case Qt::Key_Right:
        panel_.scrollToTime(view.scrollMs + step);
        break;
    case Qt::Key_Home:
        panel_.showWhole();
        break;
    default:
        QWidget::keyPressEvent(e);
    }
}

void TimelineCanvas::resizeEvent(QResizeEvent*) {
    panel_.resized();
}

TimelinePanel::TimelinePanel(const QString& name, QWidget* parent)
    : QWidget(parent), canvas_(new TimelineCanvas(*this)),
      scroll_(new QScrollBar(Qt::Horizontal, this)), cursor_(new QLabel(this)),
      summary_(new QLabel(this)), findings_(new QListWidget(this)), table_(new QTableView(this)),
      model_(nullptr) {
    canvas_->setAccessibleName(name);
    canvas_->setAccessibleDescription(uiText("Те же события перечислены в таблице под рисунком."));
    scroll_->setObjectName("timelineScroll");
    scroll_->setAccessibleName(uiText("Прокрутка по времени"));
    cursor_->setObjectName("timelineCursor");
    summary_->setObjectName("timelineSummary");
    summary_->setWordWrap(true);
    findings_->setObjectName("timelineFindings");
    findings_->setAccessibleName(uiText("Замечания о времени"));
    table_->setObjectName("timelineTable");
    table_->setAccessibleName(name + QStringLiteral(": ") + uiText("таблица событий"));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setTabKeyNavigation(false);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    // The bar holds whole milliseconds, the view a fraction. A value that is just the rounded
    // scroll, 12 for 12.4, is ignored so that it does not overwrite the fraction.
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int value) {
        if (static_cast<int>(std::lround(canvas_->view.scrollMs)) != value)
            scrollToTime(value);
    });

    auto* lists = new QHBoxLayout;
    lists->addWidget(table_, 3);
    lists->addWidget(findings_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(summary_);
    layout->addWidget(canvas_);
    layout->addWidget(scroll_);
    layout->addWidget(cursor_);
    layout->addLayout(lists, 1);
    setTabOrder(canvas_, table_);
    setTabOrder(table_, findings_);
    cursor_->setText(uiText("Время под курсором: %1 мс").arg(QStringLiteral("—")));
}

void TimelinePanel::setContent(TimelineContent content, bool keepView) {
    // Taken before the move below replaces the span; it decides at the end whether the old zoom
    // still fits.
    const double oldLength = content_.span.toMs - content_.span.fromMs;
    content_ = std::move(content);
    const std::vector<QString>& h = content_.headings;
    // The model's headings are fixed at construction: a new model when they change.
    if (!model_ || model_->columnCount() != static_cast<int>(h.size())) {
        // The callbacks read content_ when they are called, so later content with as many columns
        // needs only refresh(). Each row holds five texts, so there may be at most five headings.
        auto* model = new ListTableModel(
            QStringList(h.begin(), h.end()),
            [this] { return static_cast<int>(content_.rows.size()); },
            [this](int row, int column) {
                return QString::fromStdString(
                    content_.rows[static_cast<size_t>(row)][static_cast<size_t>(column)]);
            },
            this);
        table_->setModel(model);
        // The table has its new model by now; setModel does not delete the one it replaces.
        if (model_)
            model_->deleteLater();
        model_ = model;
    }
    model_->refresh();
    // Each column as wide as its widest text with the lists' cell margins.
    table_->resizeColumnsToContents();
    for (int column = 0; column < model_->columnCount(); ++column)
        table_->setColumnWidth(column, table_->columnWidth(column) + kCellRoom);
    findings_->clear();
    for (const QString& f : content_.findings)
        findings_->addItem(f);
    findings_->setVisible(!content_.findings.empty());
    summary_->setText(content_.summary);
    summary_->setVisible(!content_.summary.isEmpty());
    canvas_->setFixedHeight(content_.height);
    // New content under an unchanged view would otherwise be painted from the old scene.
    canvas_->contentChanged();
    // Even when the view is kept, viewChanged has to run: the span may start elsewhere, and the
    // scroll must be clamped to it again.
    if (!keepView || content_.span.toMs - content_.span.fromMs != oldLength)
        showWhole();
    else
        viewChanged();
}

const TimelineView& TimelinePanel::view() const {
    return canvas_->view;
}

// The lower limit on the width leaves at least 40 px of time area, even when the canvas is
// narrower than the lane names, as it can be before layout.
TimelineView TimelinePanel::wholeView() const {
    return wholeSpanView(content_.span.fromMs, content_.span.toMs,
                         std::max(canvas_->width(), kLaneNameWidth + 40), content_.height);
}

void TimelinePanel::showWhole() {
    const TimelineView whole = wholeView();
    canvas_->view.msPerPixel = whole.msPerPixel;
    canvas_->view.scrollMs = whole.scrollMs;
    viewChanged();
    // Set last, because viewChanged clears it.
    whole_ = true;
}

void TimelinePanel::resized() {
    if (whole_)
        showWhole();
    else
        viewChanged();
}

// The time under x is read before the zoom changes, then the scroll is set to bring it back under
// x. With x 100 px into the time area, scroll 0 and 2 ms per pixel, that time is 200 ms; a factor
// of 1.25 gives 1.6 ms per pixel and a scroll of 200 - 160 = 40 ms. Zooming out stops at the whole
// view. Near the ends of the span the clamp in viewChanged may still shift the time.
void TimelinePanel::zoomBy(double factor, int x) {
    TimelineView& v = canvas_->view;
    const double at = timeAtX(v, x);
    const TimelineView whole = wholeView();
    v.msPerPixel = std::clamp(v.msPerPixel / factor, kMinMsPerPixel, whole.msPerPixel);
    v.scrollMs = at - (x - kLaneNameWidth) * v.msPerPixel;
    scrollToTime(v.scrollMs);
}

void TimelinePanel::scrollToTime(double ms) {
    canvas_->view.scrollMs = ms;
    viewChanged();
}

// The common end of zooming, scrolling and resizing. It takes the view as no longer whole;
// showWhole sets the flag again afterwards.
void TimelinePanel::viewChanged() {
    whole_ = false;
    TimelineView& v = canvas_->view;
    const double visible = std::max(canvas_->width() - kLaneNameWidth, 1) * v.msPerPixel;
    const TimelineView whole = wholeView();
    const double first = whole.scrollMs;
    // The furthest scroll puts the end of the whole view at the right edge. If the whole view
    // starts at 0 and spans 2000 ms, and 500 ms are visible, last is 1500.
    double last = whole.scrollMs + (canvas_->width() - kLaneNameWidth) * whole.msPerPixel - visible;
    // This also keeps last from falling below first, which std::clamp does not allow.
    if (last < first + 0.5) // within rounding of the whole view
        last = first;
    v.scrollMs = std::clamp(v.scrollMs, first, last);
    // Setting the range or the value would otherwise emit valueChanged and come back here through
    // scrollToTime with a rounded time.
    const QSignalBlocker quiet(scroll_);
    // Rounded outwards, so that the whole milliseconds of the bar cover both fractional ends.
    scroll_->setRange(static_cast<int>(std::floor(first)), static_cast<int>(std::ceil(last)));
    scroll_->setPageStep(std::max(1, static_cast<int>(visible)));
    // Zoomed in so far that less than 10 ms are visible, the division would truncate to a step of
    // 0.
    scroll_->setSingleStep(std::max(1, static_cast<int>(visible / kScrollDivisions)));
    scroll_->setValue(static_cast<int>(std::lround(v.scrollMs)));
    scroll_->setEnabled(last > first);
    canvas_->update();
}

void TimelinePanel::pointerAt(int x, int y) {
    canvas_->cursorX = x;
    canvas_->update();
    cursor_->setText(uiText("Время под курсором: %1 мс")
                         .arg(x < kLaneNameWidth
                                  ? QStringLiteral("—")
                                  : QString::number(std::lround(timeAtX(canvas_->view, x)))));
    // A finding's lane names it anywhere along the lane, its name too.
    QString tip;
    // Areas may overlap, so the texts of all that contain the point are joined, one to a line. An
    // index beyond the findings list is passed over.
    for (const SceneFindingArea& a : canvas_->scene().findingAreas)
        if (qRect(a.rect).contains(x, y) && a.finding < content_.findings.size())
            tip +=
                (tip.isEmpty() ? QString() : QStringLiteral("\n")) + content_.findings[a.finding];
    // Set even when empty, to clear the tip of the lane the pointer has left.
    canvas_->setToolTip(tip);
    if (!tip.isEmpty())
        QToolTip::showText(canvas_->mapToGlobal(QPoint(x, y)), tip, canvas_);
}

} // namespace vokarin
