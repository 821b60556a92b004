// CChangeTrials: a label and an interval for the selected commands; 0 leaves
// a field as it is.
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;

namespace vokarin {

class CChangeTrials : public QDialog {
    Q_OBJECT
  public:
    CChangeTrials(int32_t label, int32_t interval, QWidget* parent = nullptr);

    int32_t label() const { return label_; }
    int32_t interval() const { return interval_; }
    QLineEdit* labelField() const { return labelField_; }
    QLineEdit* intervalField() const { return intervalField_; }

    void accept() override;

  private:
    int32_t label_;
    int32_t interval_;
    QLineEdit* labelField_;
    QLineEdit* intervalField_;
};

} // namespace vokarin
