// The failure fields every link operation leaves behind; the error text is
// built from them.
#pragma once

#include <cstdint>

namespace vokarin {

// Socket errors the link itself reports (the numbers the recording side and
// the operators know).
inline constexpr int32_t kSocketErrorInterrupted = 10004; // a waiting send given up
inline constexpr int32_t kSocketErrorBufferFull = 10055;
inline constexpr int32_t kSocketErrorTimedOut = 10060;

struct SyncErrors {
    uint32_t systemError = 0; // errno of a failing serial or file operation
    uint32_t lineErrors = 0;  // SerialLineError flags of the last failing check
    int32_t socketError = 0;  // errno of a failing socket operation, or one above
    void clear() { *this = SyncErrors{}; }
};

} // namespace vokarin
