/*
 * Builds the synchronisation dialog in code and moves one settings record between settings_ and
 * the widgets. The constructor fills the lists and ends with showValues, which copies settings_
 * into the widgets; takeValues copies the edits back, on OK and before an IP update. The list
 * fields hold the position in the list, not the value shown, so the order of the entries is part
 * of what a stored number means. The dialog works on its own copy, which the caller reads after
 * OK.
 */
#include "app/syn_param_dialog.h"

#include "protocol/vocabulary.h"
#include "session/ipv4_text.h"
#include "ui/dialog_buttons.h"
#include "ui/ui_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <initializer_list>

namespace vokarin {
namespace {

QComboBox* comboBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

// The order of the texts fixes the index that showValues and takeValues exchange with the
// settings: reordering them changes what a stored number selects.
QComboBox* textList(const char* name, std::initializer_list<const char*> russian, QWidget* parent) {
    QComboBox* box = comboBox(name, parent);
    for (const char* text : russian)
        box->addItem(uiText(text));
    return box;
}

// The range must be set before a value arrives, because QSpinBox clamps setValue to its range and
// starts with 0 to 99: a correction of -250 would otherwise show as 0.
QSpinBox* correction(const char* name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(-100000, 100000);
    return box;
}

// An index outside the list clears the selection instead of picking a wrong entry. With 3 entries,
// 2 selects the last one, while 3 and -2 both leave the list blank.
void select(QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

CSynParam::CSynParam(SynParamSettings settings, std::function<uint32_t(uint32_t)> updateIp,
                     QWidget* parent)
    : QDialog(parent), settings_(std::move(settings)), updateIp_(std::move(updateIp)) {
    setWindowTitle(uiText("Параметры синхронизации"));

    com_ = new QRadioButton(uiText("COM порт"), this);
    com_->setObjectName("com");
    lan_ = new QRadioButton(QStringLiteral("LAN"), this);
    lan_->setObjectName("lan");
    comPort_ = comboBox("comPort", this);
    // This list has no "None" entry, so COM n sits at position n - 1: COM 1 is held as 0 and COM 2
    // as 1.
    for (int n = 1; n <= kSyncComPortCount; ++n)
        comPort_->addItem(QStringLiteral("COM %1").arg(n));
    baudRate_ = comboBox("baudRate", this);
    // The user sees the rate, but settings_ holds its position in kSyncBaudRates, so the order of
    // that table matters as well as its values.
    for (uint32_t rate : kSyncBaudRates)
        baudRate_->addItem(QString::number(rate));
    parity_ = textList("parity", {"Even", "Odd", "None"}, this);
    dataBits_ = comboBox("dataBits", this);
    for (int bits : kSyncDataBits)
        dataBits_->addItem(QString::number(bits));
    stopBits_ = textList("stopBits", {"1", "1.5", "2"}, this);
    hostName_ = new QLabel(this);
    hostName_->setObjectName("hostName");
    ipAddress_ = new QLineEdit(this);
    ipAddress_->setObjectName("ipAddress");
    tcpPort_ = new QLineEdit(this);
    // Shown for information only: takeValues does not read this field, so the TCP port passes
    // through the dialog unchanged.
    tcpPort_->setEnabled(false);
    auto* update = new QPushButton(uiText("Обновить IP"), this);
    update->setObjectName("updateIp");
    // Push buttons in a dialog are auto-default, so without this Enter could start the update
    // instead of confirming the dialog.
    update->setAutoDefault(false);
    // Calling an empty std::function throws, so the button can be pressed only when a callback was
    // given.
    update->setEnabled(static_cast<bool>(updateIp_));
    // The widgets are read first because showValues rewrites them all: without takeValues an edit
    // not yet in settings_, such as a newly chosen baud rate, would be lost when the address is
    // refreshed.
    connect(update, &QPushButton::clicked, this, [this] {
        takeValues();
        settings_.port.ipAddress = updateIp_(settings_.port.ipAddress);
        showValues();
    });

    // Positions 0 to 3 are the code mode: no sync codes, a code at the start of the trial, at the
    // onset of the first stimulus, or at the onset of each stimulus.
    codeMode_ = textList("codeMode",
                         {"Не посылать синхро коды (управление от Quenlo)",
                          "Посылать синхронно с началом пробы",
                          "Посылать синхронно с включением первого стимула",
                          "Посылать синхронно с включением каждого стимула"},
                         this);
    visualCorrection_ = correction("visualCorrection", this);
    auditoryCorrection_ = correction("auditoryCorrection", this);
    signalCorrection_ = correction("signalCorrection", this);
    // Position 0 turns the marker off; 1 to 3 run down the left side, 4 to 6 down the right side,
    // and 7 and 8 are the top and bottom centre.
    markerPosition_ =
        textList("markerPosition",
                 {"Выключен", "Слева вверху", "Слева в центре", "Слева внизу", "Справа вверху",
                  "Справа в центре", "Справа внизу", "По центру вверху", "По центру внизу"},
                 this);
    markerSize_ =
        textList("markerSize",
                 {"Очень маленький", "Маленький", "Средний", "Большой", "Очень большой"}, this);
    markerSignalType_ =
        textList("markerSignalType",
                 {"Белый на черном", "Черный на белом", "Горизонтальный \"Черный-белый\"",
                  "Горизонтальный \"Белый-черный\"", "Вертикальный \"Черный-белый\"",
                  "Вертикальный \"Белый-черный\""},
                 this);
    markerFirstVisualOnly_ = new QCheckBox(uiText("Только для первого зрительного стимула"), this);
    markerFirstVisualOnly_->setObjectName("markerFirstVisualOnly");
    slaveVideoMode_ = comboBox("slaveVideoMode", this);
    for (const VideoModeInfo& mode : kVideoModes)
        slaveVideoMode_->addItem(uiText(mode.labelId));

    auto* link = new QGroupBox(uiText("Метод соединения и параметры порта синхронизации"), this);
    auto* linkForm = new QFormLayout(link);
    // Adding widgets to the form makes the group box their parent. Both radio buttons must end up
    // under the same parent, since that is what makes them exclude each other.
    linkForm->addRow(com_, comPort_);
    linkForm->addRow(uiText("Скорость:"), baudRate_);
    linkForm->addRow(uiText("Четность:"), parity_);
    linkForm->addRow(uiText("Число бит:"), dataBits_);
    linkForm->addRow(uiText("Число стоп бит:"), stopBits_);
    linkForm->addRow(lan_);
    linkForm->addRow(uiText("Имя:"), hostName_);
    linkForm->addRow(QStringLiteral("IP:"), ipAddress_);
    linkForm->addRow(QStringLiteral("Port:"), tcpPort_);
    linkForm->addRow(update);

    auto* corrections = new QGroupBox(uiText("Коррекция синхронизации для"), this);
    auto* correctionForm = new QFormLayout(corrections);
    correctionForm->addRow(uiText("Зрительных стимулов (мс):"), visualCorrection_);
    correctionForm->addRow(uiText("Слуховых стимулов (мс):"), auditoryCorrection_);
    correctionForm->addRow(uiText("Тестового сигнала (мс):"), signalCorrection_);

    auto* marker = new QGroupBox(uiText("Генерация сигнала синхронизации для монитора"), this);
    auto* markerForm = new QFormLayout(marker);
    markerForm->addRow(uiText("Положение на экране:"), markerPosition_);
    markerForm->addRow(uiText("Размер:"), markerSize_);
    markerForm->addRow(uiText("Тип сигнала:"), markerSignalType_);
    markerForm->addRow(markerFirstVisualOnly_);

    QDialogButtonBox* buttons = dialogButtons(this);

    // Made without a parent; addLayout below hands it to the main layout, which then owns it.
    auto* modeForm = new QFormLayout;
    modeForm->addRow(uiText("Режим синхронизации:"), codeMode_);
    modeForm->addRow(uiText("Разрешение экрана в режиме подчиненного:"), slaveVideoMode_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(link);
    layout->addLayout(modeForm);
    layout->addWidget(corrections);
    layout->addWidget(marker);
    layout->addWidget(buttons);
    // The mode's two lists are read together, above the corrections.
    setTabOrder(codeMode_, slaveVideoMode_);
    // Comes last because it writes through the widget pointers set above, and because select
    // compares an index with the number of entries: a list not yet filled would stay blank.
    showValues();
}

// A transport other than Lan checks the COM button, so one of the two is checked whatever number
// was stored.
void CSynParam::showValues() {
    const SyncPortSettings& port = settings_.port;
    const SyncMarkerSettings& marker = settings_.marker;
    (port.transport == static_cast<uint16_t>(SyncTransport::Lan) ? lan_ : com_)->setChecked(true);
    select(comPort_, port.comPort);
    select(baudRate_, port.baudRate);
    select(parity_, port.parity);
    select(dataBits_, port.dataBits);
    select(stopBits_, port.stopBits);
    // The name is held in code page 1251 and converted for display. It is a label, so takeValues
    // has nothing to take back.
    hostName_->setText(fromCp1251(settings_.hostName));
    ipAddress_->setText(QString::fromStdString(ipv4Text(port.ipAddress)));
    tcpPort_->setText(QString::number(port.tcpPort));
    select(codeMode_, port.codeMode);
    // The spin boxes clamp: a stored 250000 shows as 100000, and that is what takeValues reads
    // back.
    visualCorrection_->setValue(port.visualCorrection);
    auditoryCorrection_->setValue(port.auditoryCorrection);
    signalCorrection_->setValue(port.signalCorrection);
    select(markerPosition_, marker.position);
    select(markerSize_, marker.size);
    select(markerSignalType_, marker.signalType);
    markerFirstVisualOnly_->setChecked(marker.firstVisualOnly != 0);
    select(slaveVideoMode_, port.slaveVideoMode);
}

// The reverse of showValues for the fields the user can edit; the host name and the TCP port keep
// the values they came with.
void CSynParam::takeValues() {
    SyncPortSettings& port = settings_.port;
    SyncMarkerSettings& marker = settings_.marker;
    port.transport =
        static_cast<uint16_t>(lan_->isChecked() ? SyncTransport::Lan : SyncTransport::Com);
    port.comPort = comPort_->currentIndex();
    port.baudRate = baudRate_->currentIndex();
    port.parity = parity_->currentIndex();
    port.dataBits = dataBits_->currentIndex();
    port.stopBits = stopBits_->currentIndex();
    // The local starts as the current address, so that address remains if parsing writes nothing.
    uint32_t address = port.ipAddress;
    parseIpv4(ipAddress_->text().toStdString(), address);
    port.ipAddress = address;
    port.codeMode = codeMode_->currentIndex();
    port.visualCorrection = visualCorrection_->value();
    port.auditoryCorrection = auditoryCorrection_->value();
    port.signalCorrection = signalCorrection_->value();
    marker.position = markerPosition_->currentIndex();
    marker.size = markerSize_->currentIndex();
    marker.signalType = markerSignalType_->currentIndex();
    // Held as a number: showValues treats a nonzero value as checked, so a stored 2 comes back as
    // 1.
    marker.firstVisualOnly = markerFirstVisualOnly_->isChecked() ? 1 : 0;
    port.slaveVideoMode = static_cast<int16_t>(slaveVideoMode_->currentIndex());
}

// The widgets must be read before QDialog::accept ends the dialog, because the caller takes
// settings() once exec returns. Cancelling does not pass through here.
void CSynParam::accept() {
    takeValues();
    QDialog::accept();
}

} // namespace vokarin
