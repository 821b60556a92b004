// CEditTaskParam: the protocol editor, a tabbed sheet over one protocol that
// its pages change in place. OK and Apply save the protocol (once each); so
// does leaving the properties tab of a new test, which makes its folder.
#pragma once

#include "platform/file_stamp.h"
#include <QDialog>
#include <array>
#include <string>

class QPushButton;
class QTabWidget;

namespace vokarin {

class EditTaskPage;
struct Protocol;

class CEditTaskParam : public QDialog {
    Q_OBJECT
  public:
    enum Tab { PropertiesTab, StimuliTab, TrialsTab, SequenceTab, ResponsesTab, kTabCount };

    // `protocolPath`: the .PRO file, empty for a new test; `programFolder`
    // ends in "/".
    CEditTaskParam(Protocol& protocol, const std::string& protocolPath, bool newTest,
                   std::string programFolder, QWidget* parent = nullptr);
    ~CEditTaskParam() override;

    Protocol& protocol() const { return protocol_; }
    const std::string& programFolder() const { return programFolder_; }
    const std::string& protocolPath() const { return protocolPath_; }
    // Program folder + the protocol's working folder + "/".
    std::string workingFolderPath() const;
    // True while the test has no folder and file yet.
    bool isNewTest() const { return newTest_; }
    // True once any save has succeeded.
    bool saved() const { return saved_; }

    // Corrects and writes the protocol; for a new test to program folder +
    // working folder + "/" + file name, making the folder. True when written.
    bool save();
    // The properties page made the new test's folder and file.
    void clearNewTest() { newTest_ = false; }

    EditTaskPage* page(int tab) const { return pages_[tab]; }
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* applyButton() const { return apply_; }

    // OK: leave the page and save; a failed save keeps the sheet open.
    void accept() override;
    // Cancel: with unsaved changes asks whether to save them first.
    void reject() override;
    // Apply: leave the page, save, show the page again.
    void apply();

  Q_SIGNALS:
    // After each successful save (UTF-8 path).
    void savedTo(const QString& path);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void tabChanged(int index);
    void showPage(int index);
    bool leaveAndSave();
    bool anyModified() const;
    void updateApply();

    Protocol& protocol_;
    std::string protocolPath_;
    std::string programFolder_;
    bool newTest_;
    bool saved_ = false;
    FileStamp readStamp_; // the protocol file as read, or as last saved here
    int saves_ = 0;
    int current_ = PropertiesTab;
    bool reverting_ = false;
    QTabWidget* tabs_;
    std::array<EditTaskPage*, kTabCount> pages_{};
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* apply_;
};

} // namespace vokarin
