// CTaskProperty "Свойства теста": the test's name, working folder, protocol
// file name, video mode, picture placement and border colour. For a new test
// leaving the page checks the names, makes the folder and saves.
#pragma once

#include "editor/edit_task_page.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vokarin {

class CTaskProperty : public EditTaskPage {
    Q_OBJECT
  public:
    static constexpr int kTypedCharacters = 30;

    explicit CTaskProperty(CEditTaskParam& sheet);

    void activate() override;
    bool leave() override;
    QWidget* firstControl() override;

    QLineEdit* testName() const { return testName_; }
    QLineEdit* workingFolder() const { return workingFolder_; }
    QLineEdit* protocolFile() const { return protocolFile_; }
    QComboBox* videoMode() const { return videoMode_; }
    QComboBox* placement() const { return placement_; }
    QPushButton* colourButton() const { return colourButton_; }
    int borderColour() const { return borderColour_; }
    bool autoName() const { return autoName_; }

  private:
    void storeControls();
    bool checkNewTestOrStay();
    void chooseColour();
    void showSwatch();

    bool autoName_ = true;
    int borderColour_ = 15;
    QLineEdit* testName_;
    QLineEdit* workingFolder_;
    QLineEdit* protocolFile_;
    QComboBox* videoMode_;
    QComboBox* placement_;
    QPushButton* colourButton_;
};

} // namespace vokarin
