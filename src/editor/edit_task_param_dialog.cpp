/*
 * Runs the protocol editor's sheet: five pages change one Protocol in place, and the sheet decides
 * when a page may be left and when the file is written. Tab changes, OK and Apply first call
 * leave() on the current page, and a refusal stops them. OK and Apply then go through
 * leaveAndSave() to save(), which clears the pages' modified flags and so disables Apply. The
 * members current_, reverting_ and saves_ tie these paths together.
 */
#include "editor/edit_task_param_dialog.h"

#include "editor/edit_task_page.h"
#include "editor/editor_message.h"
#include "editor/stimulus_authoring_dialog.h"
#include "editor/task_command_list_page.h"
#include "editor/task_file_names.h"
#include "editor/task_property_page.h"
#include "editor/task_responce_list_page.h"
#include "editor/task_stim_list_page.h"
#include "editor/task_trial_list_page.h"
#include "editor/timing_warning.h"
#include "platform/path_resolve.h"
#include "protocol/protocol.h"
#include "protocol/protocol_save.h"
#include "ui/readable_window.h"
#include "ui/ui_text.h"

#include <QDialogButtonBox>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vokarin {

// readStamp_ is computed from protocolPath_, which works because the header declares protocolPath_
// first. The path is cut to 259 bytes.
CEditTaskParam::CEditTaskParam(Protocol& protocol, const std::string& protocolPath, bool newTest,
                               std::string programFolder, QWidget* parent)
    : QDialog(parent), protocol_(protocol), protocolPath_(protocolPath.substr(0, 259)),
      programFolder_(std::move(programFolder)), newTest_(newTest),
      readStamp_(fileStampOf(resolvePath(protocolPath_))), tabs_(new QTabWidget(this)) {
    setWindowTitle(uiText("Изменение параметров протокола предъявления"));
    setObjectName("editTaskParam");
    showWholeTabs(*tabs_);

    pages_[PropertiesTab] = new CTaskProperty(*this);
    auto* stimuli = new CTaskStimList(*this);
    connectStimulusAuthoring(*stimuli, *this);
    pages_[StimuliTab] = stimuli;
    pages_[TrialsTab] = new CTaskTrialList(*this);
    pages_[SequenceTab] = new CTaskCommandList(*this);
    pages_[ResponsesTab] = new CTaskResponceList(*this);
    // Tabs are added in the order of the Tab enum, so a tab index is also an index into pages_.
    // Keep the two in step when adding a page.
    for (EditTaskPage* page : pages_) {
        tabs_->addTab(page, page->title());
        connect(page, &EditTaskPage::modifiedChanged, this, &CEditTaskParam::updateApply);
    }

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(uiText("Принять"), QDialogButtonBox::AcceptRole);
    cancel_ = buttons->addButton(uiText("Отменить"), QDialogButtonBox::RejectRole);
    apply_ = buttons->addButton(uiText("Применить"), QDialogButtonBox::ApplyRole);
    ok_->setDefault(true);
    apply_->setEnabled(false);
    connect(ok_, &QPushButton::clicked, this, &CEditTaskParam::accept);
    connect(cancel_, &QPushButton::clicked, this, &CEditTaskParam::reject);
    connect(apply_, &QPushButton::clicked, this, &CEditTaskParam::apply);

    // Ctrl+Tab changes tabs wherever the focus is, lists included.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(next, &QShortcut::activated, this,
            [this] { tabs_->setCurrentIndex((tabs_->currentIndex() + 1) % kTabCount); });
    // Adding kTabCount - 1 keeps the value from going negative: from tab 0 it is (0 + 5 - 1) % 5 =
    // 4, the last tab.
    connect(previous, &QShortcut::activated, this, [this] {
        tabs_->setCurrentIndex((tabs_->currentIndex() + kTabCount - 1) % kTabCount);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);

    // The first page is activated by hand and the signal connected last. QTabWidget reports a
    // current tab as soon as the first one is added, and tabChanged() would then call leave() on a
    // page that was never activated.
    pages_[PropertiesTab]->activate();
    connect(tabs_, &QTabWidget::currentChanged, this, &CEditTaskParam::tabChanged);
}

CEditTaskParam::~CEditTaskParam() = default;

std::string CEditTaskParam::workingFolderPath() const {
    return resolveName(programFolder_, protocol_.workingFolder) + "/";
}

// The path may change here: renaming the test's files can give a new one, and a new test takes its
// path from its working folder and file name. Members are updated after the write has succeeded,
// so a refused or failed save leaves the stamp, the path and the modified flags as they were.
bool CEditTaskParam::save() {
    std::string path = renameTestFilesToUtf8(programFolder_, protocol_, protocolPath_);
    if (newTest_) {
        path = newTestProtocolPath(programFolder_, protocol_.workingFolder, protocol_.protocolFile);
        // The folder has to exist before the protocol is written into it.
        makeWorkingFolder(programFolder_, protocol_.workingFolder);
    }
    // Another editor's save since this one read the file is not overwritten
    // unasked.
    const bool readHere = path == protocolPath_ && (!newTest_ || saves_ > 0);
    if (readHere && !confirmReplacing(path, readStamp_))
        return false;
    if (!saveEditedProtocol(protocol_, path))
        return false;
    // Taken again after the write, or the next save would mistake this one for another editor's.
    readStamp_ = fileStampOf(resolvePath(path));
    protocolPath_ = path;
    saved_ = true;
    ++saves_;
    for (EditTaskPage* page : pages_)
        page->setModified(false);
    Q_EMIT savedTo(QString::fromStdString(path));
    warnAboutTiming(protocol_);
    return true;
}

// The tab widget has already switched when this runs, so the page being left is found through
// current_, not through the widget.
void CEditTaskParam::tabChanged(int index) {
    if (reverting_)
        return;
    if (!pages_[current_]->leave()) {
        // Going back to the old tab emits currentChanged again. The flag makes that nested call
        // return at once, without a second leave() on the page that has just refused.
        reverting_ = true;
        tabs_->setCurrentIndex(current_);
        reverting_ = false;
        return;
    }
    showPage(index);
}

void CEditTaskParam::showPage(int index) {
    current_ = index;
    pages_[index]->activate();
    QWidget* first = pages_[index]->firstControl();
    (first ? first : pages_[index])->setFocus(Qt::TabFocusReason);
}

// Page edits have to be in the protocol before it is written. A leave() that saved by itself
// raises saves_, and the comparison then prevents a second write with its questions and warnings.
bool CEditTaskParam::leaveAndSave() {
    const int before = saves_;
    if (!pages_[current_]->leave())
        return false;
    // Leaving the properties tab of a new test has saved already.
    return saves_ != before || save();
}

void CEditTaskParam::accept() {
    if (leaveAndSave())
        QDialog::accept();
}

// showPage() reloads the controls, so they show the protocol as it is after saving.
void CEditTaskParam::apply() {
    if (leaveAndSave())
        showPage(current_);
}

// Answering Yes takes the same path as OK, so a page that refuses to be left or a failed save
// keeps the sheet open. Answering No closes without writing the file, but edits already made in
// the shared Protocol are not undone here.
void CEditTaskParam::reject() {
    if (anyModified()) {
        if (editorMessage("Вы хотите сохранить изменения?", MessageButtons::YesNo) ==
            MessageAnswer::Yes) {
            accept();
            return;
        }
    }
    QDialog::reject();
}

// The constructor activates the first page without setting the focus, so the focus is set here.
void CEditTaskParam::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QWidget* first = pages_[current_]->firstControl();
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

bool CEditTaskParam::anyModified() const {
    for (EditTaskPage* page : pages_)
        if (page->isModified())
            return true;
    return false;
}

// Looks at all pages, since one page becoming unmodified must not disable Apply while another
// still has changes.
void CEditTaskParam::updateApply() {
    apply_->setEnabled(anyModified());
}

} // namespace vokarin
