/*
 * Makes the product's real devices for the task runner, each handed over as a unique_ptr that the
 * caller owns. The two ports get the program folder and settings store; the display and the input
 * are linked through the window, so the display has to be made first.
 */
#include "session/run_flow_devices.h"

#include "devices/c_sound_device.h"
#include "devices/display.h"
#include "devices/full_screen_display.h"
#include "devices/impulse_port.h"
#include "devices/response_input_sdl.h"
#include "sync/sync_port.h"

namespace vokarin {

ProductDeviceFactory::ProductDeviceFactory(std::string programFolder, SettingsStore store)
    : programFolder_(std::move(programFolder)), store_(std::move(store)) {}

std::unique_ptr<TestSignalLines>
ProductDeviceFactory::makeTestSignalLines(const std::string& owner) {
    return std::make_unique<CTestSignalPort>(owner, programFolder_, store_);
}

std::unique_ptr<SyncLink> ProductDeviceFactory::makeSyncLink(const std::string& owner) {
    return std::make_unique<SyncPort>(owner, programFolder_, store_);
}

std::unique_ptr<SoundDevice> ProductDeviceFactory::makeSoundDevice() {
    return std::make_unique<CSoundDevice>();
}

std::unique_ptr<Display> ProductDeviceFactory::makeDisplay() {
    auto display = std::make_unique<CFullScreenDisplay>(clock_);
    // A plain pointer that does not own the display: it is valid only while the caller keeps the
    // display alive, and makeInput relies on that.
    display_ = display.get();
    return display;
}

std::unique_ptr<ResponseInput> ProductDeviceFactory::makeInput() {
    return std::make_unique<CResponseInput>(display_ ? display_->window() : nullptr);
}

} // namespace vokarin
