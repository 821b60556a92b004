/*
 * Shows the protocol's general properties in controls and writes them back when the page is left.
 * activate() fills the controls from the protocol; edits after that only mark the sheet modified,
 * and storeControls() carries the values over in leave(). For a new test leave() then checks the
 * names and saves, and it keeps the operator on the page if either fails. Folder and file name can
 * be edited only while the test is new.
 */
#include "editor/task_property_page.h"

#include "editor/colour_swatch_widget.h"
#include "editor/edit_task_param_dialog.h"
#include "editor/editor_message.h"
#include "editor/select_colors_dialog.h"
#include "editor/task_property.h"
#include "editor/typed_text_widget.h"
#include "protocol/protocol_edit.h"
#include "protocol/vocabulary.h"
#include "ui/ui_text.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vokarin {

constexpr QSize kColourButtonSize(64, 24);

CTaskProperty::CTaskProperty(CEditTaskParam& sheet)
    : EditTaskPage(sheet, uiText("Свойства теста")), testName_(new QLineEdit(this)),
      workingFolder_(new QLineEdit(this)), protocolFile_(new QLineEdit(this)),
      videoMode_(new QComboBox(this)), placement_(new QComboBox(this)),
      colourButton_(new QPushButton(this)) {
    testName_->setObjectName("testName");
    workingFolder_->setObjectName("workingFolder");
    protocolFile_->setObjectName("protocolFile");
    videoMode_->setObjectName("videoMode");
    placement_->setObjectName("placement");
    colourButton_->setObjectName("colourButton");
    // The name is stored as quoted text: no quote in it, no ";" first.
    limitTypedText(testName_, kTypedCharacters, QStringLiteral("\""), QStringLiteral(";"));
    limitTypedText(workingFolder_, kTypedCharacters);
    limitTypedText(protocolFile_, kTypedCharacters);
    // The row index is cast to ImagePlacement and back, so these items must stay in the order of
    // that enum's values.
    placement_->addItem(uiText("Вывести в левом-верхнем"));
    placement_->addItem(uiText("Вывести в центре"));
    placement_->addItem(uiText("Растянуть на весь экран"));
    colourButton_->setFixedSize(kColourButtonSize);
    // The icon is 60 by 20, which leaves 2 pixels of the button on each side.
    colourButton_->setIconSize(kColourButtonSize - QSize(4, 4));
    // Otherwise Enter pressed elsewhere in a dialog could open the colour picker.
    colourButton_->setAutoDefault(false);

    auto* form = new QFormLayout(this);
    form->addRow(uiText("Имя теста:"), testName_);
    form->addRow(uiText("Рабочая папка:"), workingFolder_);
    form->addRow(uiText("Имя файла протокола предъявления:"), protocolFile_);
    form->addRow(uiText("Разрешение экрана:"), videoMode_);
    form->addRow(uiText("Обработка картинок:"), placement_);
    form->addRow(uiText("Цвет фона:"), colourButton_);
    setTabOrder(testName_, workingFolder_);
    setTabOrder(workingFolder_, protocolFile_);
    setTabOrder(protocolFile_, videoMode_);
    setTabOrder(videoMode_, placement_);
    setTabOrder(placement_, colourButton_);

    // textEdited reports typing only, not setText(). Filling the fields in activate() therefore
    // does not mark the sheet modified, and the automatic file name does not switch itself off.
    connect(testName_, &QLineEdit::textEdited, this, [this] { setModified(); });
    connect(workingFolder_, &QLineEdit::textEdited, this, [this](const QString& folder) {
        // While autoName_ holds, typing "Memory" as the folder puts "Memory.PRO" into the file
        // field.
        if (autoName_)
            protocolFile_->setText(fromCp1251(autoProtocolFileName(toCp1251(folder))));
        setModified();
    });
    connect(protocolFile_, &QLineEdit::textEdited, this, [this] {
        // One edit by hand ends the automatic name, until activate() decides again.
        autoName_ = false;
        setModified();
    });
    // Like textEdited, activated is sent for the operator's choice and not for setCurrentIndex().
    connect(videoMode_, &QComboBox::activated, this, [this] { setModified(); });
    connect(placement_, &QComboBox::activated, this, [this] { setModified(); });
    connect(colourButton_, &QPushButton::clicked, this, &CTaskProperty::chooseColour);
}

QWidget* CTaskProperty::firstControl() {
    return testName_;
}

void CTaskProperty::activate() {
    const Protocol& p = protocol();
    const bool newTest = sheet().isNewTest();
    // The file name follows the folder only if both are still empty; names already stored are not
    // overwritten on a return to the page.
    autoName_ = newTest && p.workingFolder.empty() && p.protocolFile.empty();
    // The page can be activated more than once, and without clearing the modes would be listed
    // again each time.
    videoMode_->clear();
    for (const VideoModeInfo& mode : kVideoModes)
        videoMode_->addItem(uiText(mode.labelId));
    testName_->setText(fromCp1251(p.name));
    workingFolder_->setText(fromCp1251(p.workingFolder));
    protocolFile_->setText(fromCp1251(p.protocolFile));
    // A mode outside the table is shown as the first one, and leaving the page stores that.
    videoMode_->setCurrentIndex(p.videoMode >= 0 && p.videoMode < kVideoModeCount ? p.videoMode
                                                                                  : 0);
    placement_->setCurrentIndex(static_cast<int>(p.placement));
    // A colour outside the palette is replaced by 15, the same value the field starts with.
    borderColour_ = p.borderColour >= 0 && p.borderColour < kPaletteSize ? p.borderColour : 15;
    workingFolder_->setEnabled(newTest);
    protocolFile_->setEnabled(newTest);
    showSwatch();
}

void CTaskProperty::storeControls() {
    Protocol& p = protocol();
    p.name = storedTestName(toCp1251(testName_->text()));
    if (sheet().isNewTest()) {
        // The extension is added before the cut, so that kPathMax bounds the whole name.
        p.protocolFile = cutTo(storedProtocolFileName(toCp1251(protocolFile_->text())), kPathMax);
        // Shows the name as stored, for example with the ".PRO" just added, in case the operator
        // stays on the page.
        protocolFile_->setText(fromCp1251(p.protocolFile));
        p.workingFolder = cutTo(plainFileName(toCp1251(workingFolder_->text())), kPathMax);
    }
    // A combo box without a current item reports -1, which is stored as 0.
    p.placement = static_cast<ImagePlacement>(std::max(placement_->currentIndex(), 0));
    p.videoMode = std::max(videoMode_->currentIndex(), 0);
    p.borderColour = borderColour_;
}

bool CTaskProperty::leave() {
    // Stored before the check, because checkNewTest() looks at the protocol and not at the
    // controls.
    storeControls();
    if (!sheet().isNewTest())
        return true;
    if (!checkNewTestOrStay())
        return false;
    if (!sheet().save())
        return false;
    // Cleared only after a successful save; until then the names stay editable and the next
    // attempt checks them again.
    sheet().clearNewTest();
    return true;
}

// Tells the operator the first problem of the new test's names; false keeps
// the page.
bool CTaskProperty::checkNewTestOrStay() {
    struct Refusal {
        NewTestCheck check;
        const char* message;
        QLineEdit* CTaskProperty::*field;
    };
    // Each refusal names the field that gets the focus after its message. FolderExists is not
    // listed, as it is a question and not a refusal.
    static const Refusal kRefusals[] = {
        {NewTestCheck::NoTestName, "Пожалуйста введите имя теста!", &CTaskProperty::testName_},
        {NewTestCheck::NoFileName, "Пожалуйста введите имя файла протокола предъявления!",
         &CTaskProperty::protocolFile_},
        {NewTestCheck::NoFolder, "Пожалуйста введите имя рабочей папки!",
         &CTaskProperty::workingFolder_},
    };
    const NewTestCheck check = checkNewTest(protocol(), sheet().programFolder());
    if (check == NewTestCheck::Ok)
        return true;
    // OK lets the save go on with the existing folder; any other answer keeps the page.
    if (check == NewTestCheck::FolderExists)
        return editorMessage("Папка с заданным именем уже существует. Перезаписать?",
                             MessageButtons::OkCancel) == MessageAnswer::Ok;
    for (const Refusal& refusal : kRefusals)
        if (refusal.check == check) {
            editorMessage(refusal.message);
            (this->*refusal.field)->setFocus();
        }
    return false;
}

void CTaskProperty::chooseColour() {
    CSelectColors picker(this);
    if (picker.exec() != QDialog::Accepted)
        return;
    // The colour stays in the page until storeControls() puts it into the protocol; cancelling the
    // picker changes nothing.
    borderColour_ = picker.selectedColour();
    showSwatch();
    setModified();
}

void CTaskProperty::showSwatch() {
    colourButton_->setIcon(buttonSwatch(borderColour_, colourButton_->size()));
    // The swatch is only a picture, so the accessible name adds the colour's number, such as 15.
    colourButton_->setAccessibleName(uiText("Цвет фона:") +
                                     QStringLiteral(" %1").arg(borderColour_));
}

} // namespace vokarin
