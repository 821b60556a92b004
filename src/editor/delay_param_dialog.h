// CDelayParam: the waiting time of a Wait command.
#pragma once

#include <QDialog>
#include <cstdint>

class QLineEdit;

namespace vokarin {

class CDelayParam : public QDialog {
    Q_OBJECT
  public:
    explicit CDelayParam(QWidget* parent = nullptr);

    int32_t interval() const { return interval_; }
    QLineEdit* intervalField() const { return field_; }

    void accept() override;

  private:
    int32_t interval_ = 0;
    QLineEdit* field_;
};

} // namespace vokarin
