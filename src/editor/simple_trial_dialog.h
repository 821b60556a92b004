// CSimpleTrial "Задайте параметры проб": stimuli ticked in a list, each to
// become a trial of its own with the same trial duration, start and stimulus
// duration.
#pragma once

#include "editor/trial_list.h"

#include <QDialog>
#include <vector>

class QLineEdit;

namespace vokarin {

class CheckListWidget;

class CSimpleTrial : public QDialog {
    Q_OBJECT
  public:
    explicit CSimpleTrial(const Protocol& protocol, QWidget* parent = nullptr);

    // After OK: the ticked stimuli in list order and the three numbers.
    const std::vector<int>& stimuli() const { return stimuli_; }
    const SimpleTrialInput& input() const { return input_; }

    CheckListWidget* stimulusList() const { return list_; }
    QLineEdit* durationField() const { return duration_; }
    QLineEdit* startField() const { return start_; }
    QLineEdit* stimulusDurationField() const { return stimulusDuration_; }

    void accept() override;

  private:
    std::vector<int> stimuli_;
    SimpleTrialInput input_;
    CheckListWidget* list_;
    QLineEdit* duration_;
    QLineEdit* start_;
    QLineEdit* stimulusDuration_;
};

} // namespace vokarin
