// The stimulus page's Play: one sound file played to its end on the sound
// device, with nothing else handled meanwhile.
#pragma once

#include "devices/sound_device.h"

#include <string>

namespace vokarin {

// Opens `device`, plays the file once, waits until it has stopped and closes
// the device. False, without a message, when the device does not open or the
// file does not load.
bool playSoundToEnd(SoundDevice& device, const std::string& path);

} // namespace vokarin
