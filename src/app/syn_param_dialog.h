// The synchronisation settings dialog: the link to the EEG recording program
// (COM port or LAN and their parameters), the code mode, the timing
// corrections, the monitor marker and the slave-mode video mode. It edits a
// SynParamSettings and hands it back on OK; the caller loads and stores the
// records behind it.
#pragma once

#include "session/syn_param.h"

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

class CSynParam : public QDialog {
    Q_OBJECT
  public:
    // `updateIp` answers "Update IP": given the dialog's address, the address
    // to show (this computer's); without it the button is disabled.
    CSynParam(SynParamSettings settings, std::function<uint32_t(uint32_t)> updateIp = {},
              QWidget* parent = nullptr);

    const SynParamSettings& settings() const { return settings_; }
    void accept() override;

  private:
    void takeValues();
    void showValues();

    SynParamSettings settings_;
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
