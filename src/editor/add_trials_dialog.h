// CAddTrials "Добавить пробы": trials ticked in a list, how many commands of
// each to add, their label and the range of their random intervals.
#pragma once

#include "editor/command_list.h"

#include <QDialog>

class QLineEdit;

namespace vokarin {

class CheckListWidget;

class CAddTrials : public QDialog {
    Q_OBJECT
  public:
    explicit CAddTrials(const Protocol& protocol, QWidget* parent = nullptr);

    // After OK.
    const AddTrialsInput& input() const { return input_; }

    CheckListWidget* trialList() const { return list_; }
    QLineEdit* minField() const { return min_; }
    QLineEdit* maxField() const { return max_; }
    QLineEdit* labelField() const { return label_; }
    QLineEdit* countField() const { return count_; }

    void accept() override;

  private:
    AddTrialsInput input_;
    CheckListWidget* list_;
    QLineEdit* min_;
    QLineEdit* max_;
    QLineEdit* label_;
    QLineEdit* count_;
};

} // namespace vokarin
