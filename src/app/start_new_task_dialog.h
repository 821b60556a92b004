// The start-new-test dialog: the test to run, the subject's data and the
// single-trial file. It edits a StartNewTask and hands it back on OK.
#pragma once

#include "session/start_new_task.h"

#include <QDialog>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vokarin {

class RunHeaderForm;

class CStartNewTask : public QDialog {
    Q_OBJECT
  public:
    explicit CStartNewTask(StartNewTask task, QWidget* parent = nullptr);
    ~CStartNewTask() override;

    // The edited data (valid after OK).
    const StartNewTask& task() const { return task_; }

    void accept() override;

  private:
    void browse();
    void takeValues();
    // True when the single-trial file is new, or the operator agrees to
    // replace the one there (asked here unless the file dialog asked).
    bool replaceAllowed() const;

    StartNewTask task_;
    QComboBox* test_;
    QComboBox* sex_ = nullptr;
    std::unique_ptr<RunHeaderForm> form_; // date, time, subject, birth date, notes
    QCheckBox* singleTrial_;
    QLineEdit* singleTrialFile_;
    std::string replaceConfirmed_; // the file the file dialog confirmed
};

} // namespace vokarin
