/*
 * Drives DTR and RTS of a serial port together as one on/off signal. The constructor takes the
 * port choice from the settings store. Open records the port's attributes and line states before
 * changing them, and Close puts them back, so SetLines works only between the two.
 */
#include "devices/impulse_port.h"

#include "devices/com_port_names.h"

#include <cstring>
#include <sys/ioctl.h>

namespace vokarin {
namespace {

constexpr size_t kMaxNameLength = 511;
constexpr int kSignalLines = TIOCM_DTR | TIOCM_RTS;

} // namespace

CTestSignalPort::CTestSignalPort(std::string applicationName, std::string programFolder,
                                 SettingsStore store)
    : name_(applicationName.substr(0, kMaxNameLength)), programFolder_(std::move(programFolder)),
      store_(std::move(store)) {
    // A stored value shorter than 64 bytes is accepted and overlays the zeroed defaults: 4 bytes
    // set just the port number. An empty or longer one is replaced by port 0, which is written
    // back.
    auto stored = store_.read(kTestSignalSettingsKey, name_);
    if (stored && !stored->empty() && stored->size() <= sizeof(setting_)) {
        std::memcpy(static_cast<void*>(&setting_), stored->data(), stored->size());
    } else {
        setting_ = TestSignalPortSetting{};
        WriteSetting();
    }
}

bool CTestSignalPort::WriteSetting() const {
    std::vector<uint8_t> bytes(sizeof(setting_));
    std::memcpy(bytes.data(), &setting_, sizeof(setting_));
    return store_.write(kTestSignalSettingsKey, name_, bytes);
}

bool CTestSignalPort::Open() {
    // An open port must be restored before found_ and foundLines_ are overwritten below.
    Close();
    if (setting_.portNumber == 0)
        return false;
    lastError_ = port_.open(comPortDevicePath(programFolder_, setting_.portNumber));
    if (lastError_ != 0)
        return false;
    termios current{};
    lastError_ = port_.getAttributes(found_);
    if (lastError_ == 0) {
        // Handshaking off, so that the lines move only when asked; speed,
        // framing and parity stay as found.
        current = found_;
        current.c_cflag &= ~CRTSCTS;
        current.c_iflag &= ~(IXON | IXOFF | IXANY);
        lastError_ = port_.setAttributes(current);
    }
    // The modem lines are still untouched here, so the port is closed directly instead of through
    // Close.
    if (lastError_ != 0) {
        port_.close();
        return false;
    }
    // The states must be read before the lines are lowered, or Close would restore the lowered
    // ones.
    linesFound_ = port_.getModemLines(foundLines_) == 0;
    // Both lines low. A device without modem lines (a pty) still opens; its
    // SetLines fails.
    port_.setModemLines(kSignalLines, false);
    return true;
}

bool CTestSignalPort::SetLines(bool on) {
    if (!port_.isOpen())
        return false;
    lastError_ = port_.setModemLines(kSignalLines, on);
    return lastError_ == 0;
}

void CTestSignalPort::Close() {
    if (!port_.isOpen())
        return;
    port_.setAttributes(found_);
    if (linesFound_) {
        // Lines found high are raised, the rest lowered: with DTR high and RTS low at Open, this
        // call raises DTR and the next lowers RTS.
        port_.setModemLines(foundLines_ & kSignalLines, true);
        port_.setModemLines(~foundLines_ & kSignalLines, false);
    }
    port_.close();
    linesFound_ = false;
}

} // namespace vokarin
