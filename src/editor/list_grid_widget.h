// CListGrid: a small spreadsheet over a table model. It has a current cell
// (never in column 0, which is drawn as a raised row header), draws grid
// lines, and edits one cell at a time in place. Every committed edit is
// told through cellChanged; Down on the last row asks the owner to append a
// row.
//
//   no current cell --Right--> row 0, column 1
//   current cell --typing--> editing (the typed character replaces the text)
//   current cell --double click--> editing (the cell's text, caret after
//                                  its first character)
//   editing --arrows, Home, End, Page Up/Down, Enter, Tab, a click, scrolling,
//             the focus leaving--> committed (cellChanged) and moved
//   editing --Escape--> the edit is dropped
//   Enter (editing or not) moves to the cell below as Down does
#pragma once

#include "ui/list_table_widget.h"

#include <functional>

class QLineEdit;

namespace vokarin {

class CListGrid : public CListTable {
    Q_OBJECT
  public:
    static constexpr int kCommittedCharacters = 59;
    static constexpr int kStartedCharacters = 60;

    // Asked when Down is pressed on the last row, with the row that would be
    // appended and the current column; true after the owner appended it.
    using AppendRow = std::function<bool(int row, int column)>;

    explicit CListGrid(QWidget* parent = nullptr);

    void setAppendRow(AppendRow appendRow) { appendRow_ = std::move(appendRow); }
    int currentRow() const { return row_; }
    int currentColumn() const { return column_; }
    // The in-place editor, or null when no cell is being edited.
    QLineEdit* cellEditor() const { return editor_; }
    // The rectangle of a cell in the viewport; empty for row or column -1.
    QRect cellRect(int row, int column) const;

    // Ends an open edit, storing its text (used by the owner before it
    // reads the cells).
    void commitEdit();

  Q_SIGNALS:
    void cellChanged(int row, int column, const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void startEdit(const QString& text, int caret);
    void dropEdit();
    void makeVisible();
    void followSelection();
    void setCurrent(int row, int column);
    void updateCell(int row, int column);
    // The column under viewport x, -1 beyond the last.
    int columnUnder(int x) const;

    int row_ = -1;
    int column_ = 1;
    QLineEdit* editor_ = nullptr;
    AppendRow appendRow_;
};

} // namespace vokarin
