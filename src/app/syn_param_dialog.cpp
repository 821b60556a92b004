#include "app/syn_param_dialog.h"

#include "app/ipv4_text.h"
#include "app/ui_text.h"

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

constexpr int kBaudRates[] = {110, 300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
constexpr int kVideoModes = 31;

// Labels 124 and 125, then 153.. for the further modes.
int videoModeLabelId(int mode) {
    return mode < 2 ? 124 + mode : 153 + (mode - 2);
}

QComboBox* comboBox(const char* name, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    return box;
}

QComboBox* textList(const char* name, std::initializer_list<const char*> russian, QWidget* parent) {
    QComboBox* box = comboBox(name, parent);
    for (const char* text : russian)
        box->addItem(uiText(text));
    return box;
}

QSpinBox* correction(const char* name, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(-100000, 100000);
    return box;
}

void select(QComboBox* box, int index) {
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

CSynParam::CSynParam(SynParamValues values, std::function<uint32_t(uint32_t)> updateIp,
                     QWidget* parent)
    : QDialog(parent), values_(std::move(values)), updateIp_(std::move(updateIp)) {
    setWindowTitle(uiText("Параметры синхронизации"));

    com_ = new QRadioButton(uiText("COM порт"), this);
    com_->setObjectName("com");
    lan_ = new QRadioButton(QStringLiteral("LAN"), this);
    lan_->setObjectName("lan");
    comPort_ = comboBox("comPort", this);
    for (int n = 1; n <= 32; ++n)
        comPort_->addItem(QStringLiteral("COM %1").arg(n));
    baudRate_ = comboBox("baudRate", this);
    for (int rate : kBaudRates)
        baudRate_->addItem(QString::number(rate));
    parity_ = textList("parity", {"Even", "Odd", "None"}, this);
    dataBits_ = textList("dataBits", {"4", "5", "6", "7", "8"}, this);
    stopBits_ = textList("stopBits", {"1", "1.5", "2"}, this);
    hostName_ = new QLabel(this);
    hostName_->setObjectName("hostName");
    ipAddress_ = new QLineEdit(this);
    ipAddress_->setObjectName("ipAddress");
    tcpPort_ = new QLineEdit(this);
    tcpPort_->setEnabled(false);
    auto* update = new QPushButton(uiText("Обновить IP"), this);
    update->setObjectName("updateIp");
    update->setAutoDefault(false);
    update->setEnabled(static_cast<bool>(updateIp_));
    connect(update, &QPushButton::clicked, this, [this] {
        takeValues();
        values_.ipAddress = updateIp_(values_.ipAddress);
        showValues();
    });

    codeMode_ = textList("codeMode",
                         {"Не посылать синхро коды (управление от Quenlo)",
                          "Посылать синхронно с началом пробы",
                          "Посылать синхронно с включением первого стимула",
                          "Посылать синхронно с включением каждого стимула"},
                         this);
    visualCorrection_ = correction("visualCorrection", this);
    auditoryCorrection_ = correction("auditoryCorrection", this);
    signalCorrection_ = correction("signalCorrection", this);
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
    for (int mode = 0; mode < kVideoModes; ++mode)
        slaveVideoMode_->addItem(uiText(videoModeLabelId(mode)));

    auto* link = new QGroupBox(uiText("Метод соединения и параметры порта синхронизации"), this);
    auto* linkForm = new QFormLayout(link);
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

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(uiText("Принять"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(uiText("Отменить"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSynParam::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* modeForm = new QFormLayout;
    modeForm->addRow(uiText("Режим синхронизации:"), codeMode_);
    modeForm->addRow(uiText("Разрешение экрана в режиме подчиненного:"), slaveVideoMode_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(link);
    layout->addLayout(modeForm);
    layout->addWidget(corrections);
    layout->addWidget(marker);
    layout->addWidget(buttons);
    showValues();
}

void CSynParam::showValues() {
    (values_.transport == 1 ? lan_ : com_)->setChecked(true);
    select(comPort_, values_.comPort);
    select(baudRate_, values_.baudRate);
    select(parity_, values_.parity);
    select(dataBits_, values_.dataBits);
    select(stopBits_, values_.stopBits);
    hostName_->setText(fromCp1251(values_.hostName));
    ipAddress_->setText(QString::fromStdString(ipv4Text(values_.ipAddress)));
    tcpPort_->setText(QString::number(values_.tcpPort));
    select(codeMode_, values_.codeMode);
    visualCorrection_->setValue(values_.visualCorrection);
    auditoryCorrection_->setValue(values_.auditoryCorrection);
    signalCorrection_->setValue(values_.signalCorrection);
    select(markerPosition_, values_.markerPosition);
    select(markerSize_, values_.markerSize);
    select(markerSignalType_, values_.markerSignalType);
    markerFirstVisualOnly_->setChecked(values_.markerFirstVisualOnly);
    select(slaveVideoMode_, values_.slaveVideoMode);
}

void CSynParam::takeValues() {
    values_.transport = lan_->isChecked() ? 1 : 0;
    values_.comPort = comPort_->currentIndex();
    values_.baudRate = baudRate_->currentIndex();
    values_.parity = parity_->currentIndex();
    values_.dataBits = dataBits_->currentIndex();
    values_.stopBits = stopBits_->currentIndex();
    parseIpv4(ipAddress_->text().toStdString(), values_.ipAddress);
    values_.codeMode = codeMode_->currentIndex();
    values_.visualCorrection = visualCorrection_->value();
    values_.auditoryCorrection = auditoryCorrection_->value();
    values_.signalCorrection = signalCorrection_->value();
    values_.markerPosition = markerPosition_->currentIndex();
    values_.markerSize = markerSize_->currentIndex();
    values_.markerSignalType = markerSignalType_->currentIndex();
    values_.markerFirstVisualOnly = markerFirstVisualOnly_->isChecked();
    values_.slaveVideoMode = slaveVideoMode_->currentIndex();
}

void CSynParam::accept() {
    takeValues();
    QDialog::accept();
}

} // namespace vokarin
