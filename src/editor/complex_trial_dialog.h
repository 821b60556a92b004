// CComplexTrial "Задайте (измените) параметры пробы": a trial's duration, up
// to eight stimuli each with its start and duration, and its name.
#pragma once

#include "editor/trial_list.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;

namespace vokarin {

class TrialTimelineWidget;

class CComplexTrial : public QDialog {
    Q_OBJECT
  public:
    // `adding`: a new trial, whose rows with a stimulus must not start at 0.
    CComplexTrial(const Protocol& protocol, const ComplexTrialInput& input, bool adding,
                  QWidget* parent = nullptr);

    // What the dialog held when OK was pressed.
    const ComplexTrialInput& input() const { return input_; }

    QLineEdit* durationField() const { return duration_; }
    QComboBox* stimulusField(int row) const { return rows_[row].stimulus; }
    QLineEdit* startField(int row) const { return rows_[row].start; }
    QLineEdit* rowDurationField(int row) const { return rows_[row].duration; }
    QLineEdit* nameField() const { return name_; }
    // The trial the rows make, as they are being edited.
    TrialTimelineWidget* timeline() const { return timeline_; }

    void accept() override;

  private:
    struct RowFields {
        QComboBox* stimulus;
        QLineEdit* start;
        QLineEdit* duration;
    };
    bool readFields();
    void showTimeline();

    bool adding_;
    ComplexTrialInput input_;
    QLineEdit* duration_;
    std::array<RowFields, kMaxTrialSlots> rows_{};
    QLineEdit* name_;
    const Protocol& protocol_;
    int trial_; // the trial changed (the first of that name), or the protocol's size
    TrialTimelineWidget* timeline_;
};

} // namespace vokarin
