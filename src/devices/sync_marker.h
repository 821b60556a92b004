// The monitor sync marker: a small black-and-white square in a corner or at
// an edge of the stimulus screen that a photo sensor picks up. Its settings
// are a 64-byte record in the settings store (key "SynImage", value named
// after the owner).
#pragma once

#include "devices/bitmap.h"
#include "devices/display.h"

#include <cstdint>
#include <string>

namespace vokarin {

class SettingsStore;

// Stored raw, 64 bytes, little-endian:
//   0 position (0 off; 1 top left; 2 left, vertically centred; 3 bottom left;
//     4 top right; 5 right, vertically centred; 6 bottom right;
//     7 top, horizontally centred; 8 bottom, horizontally centred)
//   4 size 0..4: side = 2, 3, 4, 7, 10 % of the screen height
//   8 signal type 0..5 (see SyncMarker::draw)
//  12 first visual stimulus only, 0 or 1
//  16 reserved[48], zero
// All zero (the default) means the marker is off.
struct SyncMarkerSettings {
    int32_t position = 0;
    int32_t size = 0;
    int32_t signalType = 0;
    int32_t firstVisualOnly = 0;
    uint8_t reserved[48] = {};
};
static_assert(sizeof(SyncMarkerSettings) == 64, "SyncMarkerSettings is 64 bytes");

constexpr const char* kSyncMarkerKey = "SynImage";

// Reads the record (at most 64 bytes; a shorter value fills the front). When
// it cannot be read, stores the all-zero record and returns it.
SyncMarkerSettings readSyncMarkerSettings(const SettingsStore& store, const std::string& owner);
bool writeSyncMarkerSettings(const SettingsStore& store, const std::string& owner,
                             const SyncMarkerSettings& settings);

class SyncMarker {
  public:
    // The marker of `settings` on a screenWidth × screenHeight screen.
    SyncMarker(const SyncMarkerSettings& settings, int screenWidth, int screenHeight);
    // Reads the owner's settings from the store first.
    static SyncMarker create(const SettingsStore& store, const std::string& owner, int screenWidth,
                             int screenHeight);

    const SyncMarkerSettings& settings() const { return settings_; }
    bool on() const { return settings_.position != 0; }
    // Geometry in pixels: side s = screen height × p / 100 to the nearest
    // pixel (p = 2, 3, 4, 7, 10 by the size); the square s × s.
    Rect rect() const { return rect_; }

    // Paints the pattern for phase 0 or 1 over the whole of `square` (which is
    // the marker's size). Black and white, halves of side / 2 (top or left)
    // and the rest. False, painting nothing, for a signal type above 5.
    bool draw(Bitmap& square, int phase) const;

  private:
    SyncMarkerSettings settings_;
    Rect rect_;
};

// Draws the marker in `phase` into the hidden page when it is on. Ok when it
// is off or when its bitmap cannot be made (nothing drawn then).
DrawResult drawSyncMarker(Display& display, const SyncMarker& marker, int phase);

} // namespace vokarin
