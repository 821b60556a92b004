// A list of names, each with a tick box, as the add dialogs choose stimuli
// and trials; Space ticks the current entry.
#pragma once

#include <QListWidget>
#include <QStringList>
#include <vector>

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

} // namespace vokarin
