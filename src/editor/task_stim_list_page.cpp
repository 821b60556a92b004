/*
 * Lists the protocol's stimuli, previews the focused one and offers the actions on them. The table
 * model reads straight from protocol().stimuli, so row numbers are stimulus indexes and every
 * action that adds or deletes ends in stimuliChanged(). Selection, focus and model resets all lead
 * to selectionChanged(), which stores current_ and then redraws the preview and the buttons from
 * it. The preview draws with fonts_, a cache rebuilt when the protocol's fonts differ from the
 * last opened ones.
 */
#include "editor/task_stim_list_page.h"

#include "devices/c_sound_device.h"
#include "devices/font_cache.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/editor_message.h"
#include "editor/play_sound.h"
#include "editor/stimulus_list.h"
#include "editor/stimulus_preview_widget.h"
#include "platform/path_resolve.h"
#include "ui/list_table_widget.h"
#include "ui/ui_text.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMetaMethod>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <cstring>

namespace vokarin {
namespace {

// Auto-default is off because a push button inside a QDialog otherwise has it on, and Enter
// pressed on the page could then click a button.
QPushButton* pageButton(QWidget* page, const char* text, const char* name) {
    auto* button = new QPushButton(uiText(text), page);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

CTaskStimList::CTaskStimList(CEditTaskParam& sheet)
    : EditTaskPage(sheet, uiText("Список стимулов")), list_(new CListTable(this)),
      preview_(new StimulusPreviewWidget(this)),
      editText_(pageButton(this, "Изменить текстовые стимулы", "editTextButton")),
      addImpulse_(pageButton(this, "Добавить импульс", "addImpulseButton")),
      addFile_(pageButton(this, "Добавить из файла...", "addFileButton")),
      addSound_(pageButton(this, "Добавить новый звук...", "addSoundButton")),
      editSound_(pageButton(this, "Изменить звук...", "editSoundButton")),
      playSound_(pageButton(this, "Проиграть звук...", "playSoundButton")),
      delete_(pageButton(this, "Удалить", "deleteButton")) {
    model_ = new ListTableModel(
        {uiText(TextGridName), uiText("Тип"), uiText("Имя файла")},
        [this] { return static_cast<int>(protocol().stimuli.size()); },
        [this](int row, int column) {
            return fromCp1251(stimulusColumnText(protocol().stimuli[row], column));
        },
        this);
    // A rename goes straight into the protocol and only marks the page modified. It does not pass
    // through stimuliChanged(), so the selection is not reset by it.
    model_->setEditable(StimulusNameColumn, [this](int row, const QString& text) {
        renameStimulus(protocol(), row, toCp1251(text));
        setModified();
    });
    list_->setObjectName("stimulusList");
    list_->setAccessibleName(title());
    list_->setModel(model_);
    list_->setColumnSamples({16, 10, 26});
    list_->rowDelegate()->setEditLimit(kNameEditLimit);
    // These connections must follow setModel(), since the view gets a new selection model there
    // and connections to an earlier one would not see the changes.
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CTaskStimList::selectionChanged);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CTaskStimList::selectionChanged);
    // A reset clears the selection model without its selectionChanged signal, so the preview and
    // the buttons would keep showing the old stimulus if the reset were not connected too.
    connect(model_, &QAbstractItemModel::modelReset, this, &CTaskStimList::selectionChanged);
    auto* remove = new QShortcut(QKeySequence::Delete, list_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &CTaskStimList::deleteSelected);

    connect(editText_, &QPushButton::clicked, this, &CTaskStimList::editTextStimuliRequested);
    connect(addImpulse_, &QPushButton::clicked, this, &CTaskStimList::addImpulse);
    connect(addFile_, &QPushButton::clicked, this, &CTaskStimList::chooseFiles);
    connect(addSound_, &QPushButton::clicked, this, &CTaskStimList::addSoundRequested);
    // The row is looked up at the moment of the click, so the signal carries the selection as it
    // is then.
    connect(editSound_, &QPushButton::clicked, this,
            [this] { Q_EMIT editSoundRequested(soleSelectedRow()); });
    connect(playSound_, &QPushButton::clicked, this, &CTaskStimList::playSound);
    connect(delete_, &QPushButton::clicked, this, &CTaskStimList::deleteSelected);

    auto* side = new QVBoxLayout;
    side->addWidget(preview_);
    for (QPushButton* button :
         {editText_, addImpulse_, addFile_, addSound_, editSound_, playSound_, delete_})
        side->addWidget(button);
    side->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(side);
    updateButtons();
}

CTaskStimList::~CTaskStimList() = default;

QWidget* CTaskStimList::firstControl() {
    return list_;
}

std::string CTaskStimList::workingFolderPath() const {
    return sheet().workingFolderPath();
}

void CTaskStimList::activate() {
    openFonts();
    model_->refresh();
}

// Compares the font records byte by byte with the copy kept from the last opening. The null check
// makes the first call open them, and the size check before memcmp() keeps the comparison inside
// both arrays. Equal fonts return early, so activating the page again does not rebuild the cache.
void CTaskStimList::openFonts() {
    const std::vector<TextFont>& fonts = protocol().fonts;
    const bool same =
        fonts_ && fonts.size() == openedFonts_.size() &&
        std::memcmp(fonts.data(), openedFonts_.data(), fonts.size() * sizeof(TextFont)) == 0;
    if (same)
        return;
    fonts_ = std::make_unique<FontCache>(fonts);
    // The copy must be renewed together with the cache, otherwise the next call would compare with
    // fonts that are no longer the opened ones.
    openedFonts_ = fonts;
}

bool CTaskStimList::leave() {
    // The names typed in place are in the protocol already.
    return true;
}

void CTaskStimList::stimuliChanged() {
    // Fonts come before the refresh, because a model reset redraws the preview, which reads
    // fonts_.
    openFonts();
    model_->refresh();
    setModified();
}

void CTaskStimList::chooseFiles() {
    QFileDialog dialog(this);
    dialog.setObjectName("addFileDialog");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setNameFilters(nameFilters(uiText("Файлы звуков (*.wav)|*.wav|Файлы картинок "
                                             "(*.bmp)|*.bmp|Все файлы (*.*)|*.*||")));
    if (dialog.exec() == QDialog::Accepted)
        addFiles(dialog.selectedFiles());
}

// Works without a dialog, so callers can add files directly. The list is refilled and the page
// marked modified once for the whole batch.
void CTaskStimList::addFiles(const QStringList& paths) {
    std::vector<std::string> sources;
    for (const QString& path : paths)
        sources.push_back(path.toStdString());
    addStimuliFromFiles(protocol(), workingFolderPath(), sources);
    stimuliChanged();
}

void CTaskStimList::addImpulse() {
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments and hides the free function.
    vokarin::addImpulse(protocol());
    stimuliChanged();
}

int CTaskStimList::soleSelectedRow() const {
    if (list_->selectedRowCount() != 1)
        return -1;
    // With one row selected the first selection range begins at that row, so its top is the
    // answer.
    return list_->selectionModel()->selection().first().top();
}

void CTaskStimList::playSound() {
    const int row = soleSelectedRow();
    if (row < 0)
        return;
    // The device lives for this one playback and is destroyed on return. The stimulus holds a file
    // name, which is resolved against the working folder first.
    CSoundDevice device;
    playSoundToEnd(device, resolveName(workingFolderPath(), protocol().stimuli[row].file));
}

// Also reached from the Delete key, whatever the state of the button, hence the check for an empty
// selection. The names and the dependents are gathered before anything is removed, since both are
// looked up by the current row numbers.
void CTaskStimList::deleteSelected() {
    const std::vector<int> rows = list_->selectedRowNumbers();
    if (rows.empty())
        return;
    std::vector<std::string> names;
    for (int row : rows)
        names.push_back(protocol().stimuli[row].name);
    if (!deleteConfirmed(dependentsQuestion(names, stimulusDependents(protocol(), rows))))
        return;
    deleteStimuli(protocol(), rows);
    stimuliChanged();
}

// Connected to several signals, so one click may run it more than once; each run recomputes
// everything from the list. current_ is set first because both calls below read it.
void CTaskStimList::selectionChanged() {
    current_ = list_->focusedRow();
    showPreview();
    updateButtons();
}

void CTaskStimList::showPreview() {
    // current_ may be -1 here, when no stimulus has the focus, and is passed on as it is.
    preview_->showPreview(stimulusPreview(protocol(), current_, workingFolderPath(), fonts_.get()));
}

void CTaskStimList::updateButtons() {
    const int selected = list_->selectedRowCount();
    // With exactly one row selected the state is worked out for that row even if the focus is
    // elsewhere: row 2 selected and row 5 focused passes 2. For no or several selected rows it
    // passes current_ together with the count.
    const StimulusButtons state = stimulusButtons(
        protocol(), selected == 1 ? soleSelectedRow() : current_, selected, workingFolderPath());
    // Asks whether something listens to the signal of this page. The button's own connection leads
    // into the signal, not out of it, so it does not count as a listener.
    auto connected = [this](auto signal) {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    };
    editText_->setEnabled(connected(&CTaskStimList::editTextStimuliRequested));
    addSound_->setEnabled(connected(&CTaskStimList::addSoundRequested));
    editSound_->setEnabled(state.editSound && connected(&CTaskStimList::editSoundRequested));
    playSound_->setEnabled(state.playSound);
    delete_->setEnabled(state.remove);
}

// Qt calls this when something connects to a signal of the page, so a request button becomes
// available at once, without waiting for the next selection change.
void CTaskStimList::connectNotify(const QMetaMethod&) {
    updateButtons();
}

} // namespace vokarin
