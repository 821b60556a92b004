#include "devices/display.h"

namespace vokarin {

SetModeResult setRunMode(Display& display, int width, int height, int bits) {
    SetModeResult result = display.SetMode(width, height, bits);
    if (result != SetModeResult::Ok && bits == 24) {
        result = display.SetMode(width, height, 32);
    }
    return result;
}

} // namespace vokarin
