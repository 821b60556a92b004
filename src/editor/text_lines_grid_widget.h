// The grid of the texts page: column 0 the item's name (not editable), then
// its eight lines, each edited in place (at most 59 characters typed). Typing
// in a cell replaces its text; Down on the last row asks the owner to append
// a row.
#pragma once

#include <QTableWidget>
#include <functional>

namespace vokarin {

class TextLinesGrid : public QTableWidget {
    Q_OBJECT
  public:
    static constexpr int kEditLimit = 59;

    explicit TextLinesGrid(QWidget* parent = nullptr);

    // Answers Down on the last row (or in an empty grid): true after the
    // owner appended a row, false to refuse.
    void setAppendRow(std::function<bool()> appendRow) { appendRow_ = std::move(appendRow); }
    // Presses Down on the grid's last row as the operator would.
    void requestAppend();
    // Commits an edit that is still open.
    void commitOpenEdit();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::function<bool()> appendRow_;
};

} // namespace vokarin
