// The desktop's refresh rate for the timing check, asked of SDL (through the
// device module) only where SDL could find a screen.
#pragma once

namespace vokarin {

// desktopRefreshRate(), or 0 without loading SDL when there is no X display,
// no Wayland socket, no DRM device and no video driver named: SDL would then
// fall back to its screenless driver, which tells no rate.
int screenRefreshRate();

} // namespace vokarin
