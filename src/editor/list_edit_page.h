// A sheet page made of one list of records and a column of buttons: the
// list reads the protocol through its model, the page counts the selected
// rows from the selection's change notifications (each notification costs
// the number of ranges it names, so selecting all rows is one step) and
// selects the rows an operation made or changed.
#pragma once

#include "editor/edit_task_page.h"
#include "ui/list_table_widget.h"

#include <QStringList>
#include <functional>
#include <vector>

class QItemSelection;
class QPushButton;
class QVBoxLayout;

namespace vokarin {

class ListEditPage : public EditTaskPage {
    Q_OBJECT
  public:
    ListEditPage(CEditTaskParam& sheet, QString title, QStringList headings,
                 std::vector<int> samples, ListTableModel::RowCount rowCount,
                 ListTableModel::CellText text);

    QWidget* firstControl() override { return list_; }
    CListTable* list() const { return list_; }
    ListTableModel* model() const { return model_; }
    int selectedCount() const { return selectedCount_; }

  protected:
    QPushButton* addButton(const char* russian, std::function<void()> clicked);
    // Puts `widget` below the list and its buttons, across the page.
    void addBelow(QWidget* widget, int stretch = 0);
    // Rebuilds the rows from the protocol; nothing is selected.
    void refill();
    // Selects `rows` (ascending) in one step and scrolls the last into view;
    // with `focus` the first also becomes the current row.
    void selectRows(const std::vector<int>& rows, bool focus = false);
    void selectRange(int first, int last, bool focus = false);
    // The single selected row when it is also the current row, else -1.
    int singleFocusedRow() const;
    // The selected count changed (or the rows were refilled): set the buttons.
    virtual void updateButtons() = 0;

  private:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void select(const QItemSelection& selection, int last, int focusRow);

    ListTableModel* model_;
    CListTable* list_;
    QVBoxLayout* buttons_;
    int selectedCount_ = 0;
};

} // namespace vokarin
