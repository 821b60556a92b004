// CTaskStimList "Список стимулов": the protocol's stimuli in a list table
// beside a preview of the current one, with the buttons that add, play,
// rename and delete stimuli.
//
// Tone synthesis and the text stimuli editor connect to the three requests
// below; until something is connected their buttons stay disabled. After such
// a dialog changed the stimuli, call stimuliChanged().
#pragma once

#include "editor/edit_task_page.h"
#include "protocol/protocol.h"

#include <QStringList>
#include <memory>
#include <vector>

class QPushButton;

namespace vokarin {

class CListTable;
class FontCache;
class ListTableModel;
class StimulusPreviewWidget;

class CTaskStimList : public EditTaskPage {
    Q_OBJECT
  public:
    static constexpr int kNameEditLimit = 61;

    explicit CTaskStimList(CEditTaskParam& sheet);
    ~CTaskStimList() override;

    void activate() override;
    bool leave() override;
    QWidget* firstControl() override;

    // The focused stimulus, -1 for none.
    int currentStimulus() const { return current_; }
    // Program folder + working folder + "/".
    std::string workingFolderPath() const;

    // The stimuli changed: refill the list (no current stimulus), redraw the
    // preview, mark the page modified. The text fonts are opened again when
    // the text stimuli editor changed them.
    void stimuliChanged();

    // Adds the files as "Добавить из файла..." does after its dialog.
    void addFiles(const QStringList& paths);
    void addImpulse();
    void playSound();
    // Deletes the selected stimuli.
    void deleteSelected();

    CListTable* list() const { return list_; }
    StimulusPreviewWidget* preview() const { return preview_; }
    QPushButton* editTextButton() const { return editText_; }
    QPushButton* addImpulseButton() const { return addImpulse_; }
    QPushButton* addFileButton() const { return addFile_; }
    QPushButton* addSoundButton() const { return addSound_; }
    QPushButton* editSoundButton() const { return editSound_; }
    QPushButton* playSoundButton() const { return playSound_; }
    QPushButton* deleteButton() const { return delete_; }

  Q_SIGNALS:
    void editTextStimuliRequested();
    void addSoundRequested();
    // The only selected stimulus is a sound with its ".WPR" file.
    void editSoundRequested(int stimulus);

  private:
    void chooseFiles();
    // The row that Play and Edit sound act on: the only selected one, else
    // -1 (the focused row may be another).
    int soleSelectedRow() const;
    void selectionChanged();
    void updateButtons();
    void showPreview();
    // Opens the protocol's text fonts for the preview when they changed.
    void openFonts();
    void connectNotify(const QMetaMethod& signal) override;

    int current_ = -1;
    std::unique_ptr<FontCache> fonts_;
    std::vector<TextFont> openedFonts_;
    ListTableModel* model_;
    CListTable* list_;
    StimulusPreviewWidget* preview_;
    QPushButton* editText_;
    QPushButton* addImpulse_;
    QPushButton* addFile_;
    QPushButton* addSound_;
    QPushButton* editSound_;
    QPushButton* playSound_;
    QPushButton* delete_;
};

} // namespace vokarin
