// A list of names, each with a tick box, as the add dialogs choose stimuli
// and trials; Space ticks the current entry.
#pragma once

#include <QListWidget>
#include <QStringList>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace vokarin {

class CheckListWidget : public QListWidget {
    Q_OBJECT
  public:
    explicit CheckListWidget(QWidget* parent = nullptr) : QListWidget(parent) {}

    // One unticked entry per name.
    void setNames(const QStringList& names);
    void setAllChecked(bool checked);
    void setChecked(int row, bool checked);
    // The ticked rows in list order.
    std::vector<int> checkedRows() const;
};

// Adds `list` under its label (`title`, the list its buddy) to `layout`, with
// "Выбрать все" and "Убрать все" below it, which tick and untick every entry;
// the Tab order goes from the list to the two buttons. Returns "Убрать все",
// the last of them, for the tab order that follows.
QPushButton* addCheckListWithButtons(QVBoxLayout& layout, CheckListWidget& list,
                                     const QString& title);

} // namespace vokarin
