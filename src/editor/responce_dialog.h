// CResponce "Параметры ответной реакции": a response rule's name, trial
// labels, reference stimulus, latency window and the two expected answers.
#pragma once

#include "editor/response_list.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace vokarin {

// Works on its own copy of the rule's values, so cancelling leaves the caller's RuleInput as it
// was. The caller applies input() to a rule itself.
class CResponce : public QDialog {
    Q_OBJECT
  public:
    explicit CResponce(const RuleInput& input, QWidget* parent = nullptr);

    // After OK.
    const RuleInput& input() const { return input_; }

    // These accessors give out the live widgets, which the dialog owns; the pointers end with it.
    QLineEdit* nameField() const { return name_; }
    QLineEdit* labelsField() const { return labels_; }
    QComboBox* stimulusField() const { return stimulus_; }
    QLineEdit* minField() const { return min_; }
    QLineEdit* maxField() const { return max_; }
    QComboBox* firstTypeField() const { return firstType_; }
    QComboBox* firstButtonField() const { return firstButton_; }
    QComboBox* secondTypeField() const { return secondType_; }
    QComboBox* secondButtonField() const { return secondButton_; }

    // Stores the fields and closes only when the rule is acceptable.
    void accept() override;

  private:
    QComboBox* typeList(int index);
    QComboBox* buttonList(int index);

    // Overwritten by accept() even when the rule is then refused.
    RuleInput input_;
    QLineEdit* name_;
    QLineEdit* labels_;
    QComboBox* stimulus_;
    QLineEdit* min_;
    QLineEdit* max_;
    QComboBox* firstType_;
    QComboBox* firstButton_;
    QComboBox* secondType_;
    QComboBox* secondButton_;
};

} // namespace vokarin
