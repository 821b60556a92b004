// The synchronisation settings dialog: the link to the EEG recording program
// (COM port or LAN and their parameters), the code mode, the timing
// corrections, the monitor marker and the slave-mode video mode. It edits a
// SynParamValues and hands it back on OK; the caller loads and stores the
// records behind it.
#pragma once

#include <QDialog>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace vokarin {

// Every value as the stored records hold it: combo-box values are indexes.
struct SynParamValues {
    int transport = 0;      // 0 COM port, 1 LAN
    int comPort = 0;        // 0..31: COM 1 .. COM 32
    int baudRate = 8;       // index into the ten baud rates
    int parity = 2;         // 0 even, 1 odd, 2 none
    int dataBits = 4;       // 0..4: 4 .. 8 bits
    int stopBits = 0;       // 0 one, 1 one and a half, 2 two
    std::string hostName;   // this computer's name, shown only
    uint32_t ipAddress = 0; // IPv4, host byte order
    int tcpPort = 60779;
    int codeMode = 0; // 0..3
    int visualCorrection = 0;
    int auditoryCorrection = 0;
    int signalCorrection = 0;
    int markerPosition = 0;   // 0 off, 1..8
    int markerSize = 0;       // 0..4
    int markerSignalType = 0; // 0..5
    bool markerFirstVisualOnly = false;
    int slaveVideoMode = 0; // 0..30

    bool operator==(const SynParamValues&) const = default;
};

class CSynParam : public QDialog {
    Q_OBJECT
  public:
    // `updateIp` answers "Update IP": given the dialog's address, the address
    // to show (this computer's); without it the button is disabled.
    CSynParam(SynParamValues values, std::function<uint32_t(uint32_t)> updateIp = {},
              QWidget* parent = nullptr);

    const SynParamValues& values() const { return values_; }
    void accept() override;

  private:
    void takeValues();
    void showValues();

    SynParamValues values_;
    std::function<uint32_t(uint32_t)> updateIp_;
    QRadioButton* com_;
    QRadioButton* lan_;
    QComboBox* comPort_;
    QComboBox* baudRate_;
    QComboBox* parity_;
    QComboBox* dataBits_;
    QComboBox* stopBits_;
    QLabel* hostName_;
    QLineEdit* ipAddress_;
    QLineEdit* tcpPort_;
    QComboBox* codeMode_;
    QSpinBox* visualCorrection_;
    QSpinBox* auditoryCorrection_;
    QSpinBox* signalCorrection_;
    QComboBox* markerPosition_;
    QComboBox* markerSize_;
    QComboBox* markerSignalType_;
    QCheckBox* markerFirstVisualOnly_;
    QComboBox* slaveVideoMode_;
};

} // namespace vokarin
