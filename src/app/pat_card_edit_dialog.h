// The subject card: the seven texts of a run's header, edited as typed (no
// checks), each box limited to its table field.
#pragma once

#include "database/run_record.h"

#include <QDialog>
#include <memory>

class QLineEdit;

namespace vokarin {

class RunHeaderForm;

class CPatCardEdit : public QDialog {
    Q_OBJECT
  public:
    CPatCardEdit(const RunHeader& header, QWidget* parent = nullptr);
    ~CPatCardEdit() override;

    // The header as accepted (trailing blanks removed); as given until then.
    const RunHeader& header() const { return header_; }
    void accept() override;

  private:
    RunHeader header_;
    QLineEdit* testName_;
    QLineEdit* sex_ = nullptr;
    std::unique_ptr<RunHeaderForm> form_; // the other five boxes
};

} // namespace vokarin
