/*
 * Lets the operator edit a copy of a StartNewTask and checks the single-trial file before closing.
 * On OK, accept() first moves the widgets' values into task_, then settles whether an existing
 * file may be replaced, then prepares the file; a refusal or failure at either step leaves the
 * dialog open for a correction.
 */
#include "app/start_new_task_dialog.h"

#include "platform/file.h"
#include "platform/message_sink.h"
#include "ui/dialog_buttons.h"
#include "ui/header_fields_widget.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace vokarin {
CStartNewTask::CStartNewTask(StartNewTask task, QWidget* parent)
    : QDialog(parent), task_(std::move(task)) {
    setWindowTitle(uiText("Начать новый тест"));
    test_ = new QComboBox(this);
    test_->setObjectName("test");
    for (const std::string& name : task_.testNames)
        test_->addItem(fromCp1251(name));
    // With no tests the selection is -1, whatever index the task carries.
    test_->setCurrentIndex(task_.testNames.empty() ? -1 : task_.testIndex);
    // The callback both creates the sex box and stores it in sex_, which takeValues() reads later,
    // so the form has to call it before OK is possible.
    form_ = std::make_unique<RunHeaderForm>(
        task_.header, test_,
        [this] {
            sex_ = new QComboBox(this);
            sex_->setObjectName("sex");
            sex_->addItem(uiText("М"));
            sex_->addItem(uiText("Ж"));
            sex_->setCurrentIndex(task_.female ? 1 : 0);
            return sex_;
        },
        this);
    singleTrial_ = new QCheckBox(uiText("Сохранить информацию о единичных пробах"), this);
    singleTrial_->setObjectName("singleTrial");
    singleTrial_->setChecked(task_.singleTrial);
    // A path stays in the file system's encoding; only texts stored in files
    // are Windows-1251.
    singleTrialFile_ = new QLineEdit(QFile::decodeName(task_.singleTrialFile.c_str()), this);
    singleTrialFile_->setObjectName("singleTrialFile");
    auto* browse = new QPushButton(uiText("Полистать"), this);
    browse->setObjectName("browse");
    // Otherwise Enter in a text field could press this button and open the file dialog instead of
    // accepting.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CStartNewTask::browse);

    QDialogButtonBox* buttons = dialogButtons(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(singleTrialFile_, 1);
    fileRow->addWidget(browse);
    auto* form = new QFormLayout(this);
    form_->addRows(*form);
    form->addRow(singleTrial_);
    form->addRow(fileRow);
    form->addRow(buttons);
}

CStartNewTask::~CStartNewTask() = default;

void CStartNewTask::browse() {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QStringLiteral("noname"));
    dialog.setNameFilters(nameFilters(uiText(TextFileFilter)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The path is remembered in the same encoding takeValues() uses for task_.singleTrialFile,
    // since replaceAllowed() compares the two byte by byte.
    const QString chosen = dialog.selectedFiles().front();
    singleTrialFile_->setText(chosen);
    // The file dialog has asked before choosing an existing file.
    replaceConfirmed_ = QFile::encodeName(chosen).toStdString();
}

// Works on task_, so takeValues() must have run. If the path is changed by hand after browsing, it
// no longer equals the confirmed one and the question is asked for an existing file.
bool CStartNewTask::replaceAllowed() const {
    const std::string& path = task_.singleTrialFile;
    if (path == replaceConfirmed_ || !File::exists(path))
        return true;
    const QString question = uiText("Файл единичных проб %1 уже существует. Заменить его?")
                                 .arg(singleTrialFile_->text());
    // No is the default, so a hasty Enter does not give up the old file.
    return messageSink().show(toCp1251(question), MessageButtons::YesNoDefaultNo) ==
           MessageAnswer::Yes;
}

// Changes task_ even when accept() then keeps the dialog open; the next OK simply overwrites the
// values.
void CStartNewTask::takeValues() {
    form_->takeTexts(task_.header);
    // Position 1 is the second entry added in the constructor, "Ж".
    task_.female = sex_->currentIndex() == 1;
    task_.singleTrial = singleTrial_->isChecked();
    task_.singleTrialFile = QFile::encodeName(singleTrialFile_->text()).toStdString();
    acceptStartNewTask(task_, test_->currentIndex());
}

void CStartNewTask::accept() {
    takeValues();
    // With the box unchecked or the path empty, both file steps are skipped and whatever is in the
    // path field does no harm.
    const bool singleTrialFile = task_.singleTrial && !task_.singleTrialFile.empty();
    if (singleTrialFile && !replaceAllowed())
        return;
    // Comes after the question, so that a file the operator wants to keep is not touched.
    if (singleTrialFile && !prepareSingleTrialFile(task_.singleTrialFile)) {
        messageSink().show(uiMessage(CannotOpenFile, toCp1251(singleTrialFile_->text())),
                           MessageButtons::Ok);
        return;
    }
    QDialog::accept();
}

} // namespace vokarin
