/*
 * Works out where the sync marker sits, paints its black-and-white pattern and copies it to the
 * hidden page. The rectangle is computed once, when a SyncMarker is made, so a new screen size or
 * new settings need a new object. Settings are stored as the raw bytes of SyncMarkerSettings,
 * which makes the layout of that struct the storage format.
 */
#include "devices/sync_marker.h"

#include "platform/settings_store.h"

#include <algorithm>
#include <cstring>

namespace vokarin {

namespace {

constexpr int kSidePercent[] = {2, 3, 4, 7, 10};

// Each switch sets one axis and leaves the other cases at 0. Position 0 therefore gets a top-left
// rectangle too; it is the on() test in drawSyncMarker that keeps it from being drawn.
Rect markerRect(const SyncMarkerSettings& settings, int screenWidth, int screenHeight) {
    // A stored size outside 0..4 must not index past the table.
    const int size = std::clamp(settings.size, 0, 4);
    // Nearest whole pixel of H × p / 100.
    const int side = (screenHeight * kSidePercent[size] + 50) / 100;
    int x = 0;
    int y = 0;
    switch (settings.position) {
    case 4:
    case 5:
    case 6:
        x = screenWidth - side;
        break;
    case 7:
    case 8:
        x = (screenWidth - side) / 2;
        break;
    default:
        break;
    }
    switch (settings.position) {
    case 2:
    case 5:
        y = (screenHeight - side) / 2;
        break;
    case 3:
    case 6:
    case 8:
        y = screenHeight - side;
        break;
    default:
        break;
    }
    return Rect{x, y, side, side};
}

void fillRows(Bitmap& square, int fromY, int toY, Colour colour) {
    for (int y = fromY; y < toY; ++y) {
        std::fill_n(square.row(y), square.width(), colour.pixel());
    }
}

void fillColumns(Bitmap& square, int fromX, int toX, Colour colour) {
    for (int y = 0; y < square.height(); ++y) {
        std::fill(square.row(y) + fromX, square.row(y) + toX, colour.pixel());
    }
}

} // namespace

SyncMarkerSettings readSyncMarkerSettings(const SettingsStore& store, const std::string& owner) {
    SyncMarkerSettings settings;
    const auto bytes = store.read(kSyncMarkerKey, owner);
    // Taken only when the read gives no value. A value that is present but empty keeps the
    // defaults and is not written back.
    if (!bytes) {
        writeSyncMarkerSettings(store, owner, settings);
        return settings;
    }
    // Copied over the defaults, so fields beyond the end of a short value stay zero, and bytes
    // beyond the struct are ignored.
    if (!bytes->empty()) // an empty value has no data() to copy from
        std::memcpy(&settings, bytes->data(), std::min(bytes->size(), sizeof settings));
    return settings;
}

bool writeSyncMarkerSettings(const SettingsStore& store, const std::string& owner,
                             const SyncMarkerSettings& settings) {
    const auto* first = reinterpret_cast<const uint8_t*>(&settings);
    return store.write(kSyncMarkerKey, owner, std::vector<uint8_t>(first, first + sizeof settings));
}

SyncMarker::SyncMarker(const SyncMarkerSettings& settings, int screenWidth, int screenHeight)
    : settings_(settings), rect_(markerRect(settings, screenWidth, screenHeight)) {}

SyncMarker SyncMarker::create(const SettingsStore& store, const std::string& owner, int screenWidth,
                              int screenHeight) {
    return SyncMarker(readSyncMarkerSettings(store, owner), screenWidth, screenHeight);
}

bool SyncMarker::draw(Bitmap& square, int phase) const {
    const int type = settings_.signalType;
    if (type < 0 || type > 5) {
        return false;
    }
    // Types 0 and 1 paint the whole square; 2..5 split it in halves. `first`
    // is the colour of the whole square or of its top (left) half.
    const bool typeStartsWhite = type == 1 || type == 3 || type == 5;
    // A nonzero phase swaps the two colours: type 3 has a white top half in phase 0 and a black
    // one in phase 1.
    const bool firstWhite = typeStartsWhite != (phase != 0);
    const Colour first = firstWhite ? kWhite : kBlack;
    const Colour second = firstWhite ? kBlack : kWhite;
    if (type <= 1) {
        fillRows(square, 0, square.height(), first);
    } else if (type <= 3) {
        // With an odd height the second half takes the extra row: 23 rows split into 11 and 12.
        const int half = square.height() / 2;
        fillRows(square, 0, half, first);
        fillRows(square, half, square.height(), second);
    } else {
        const int half = square.width() / 2;
        fillColumns(square, 0, half, first);
        fillColumns(square, half, square.width(), second);
    }
    return true;
}

DrawResult drawSyncMarker(Display& display, const SyncMarker& marker, int phase) {
    if (!marker.on()) {
        return DrawResult::Ok;
    }
    const Rect rect = marker.rect();
    auto square = Bitmap::make(rect.width, rect.height);
    if (!square) {
        return DrawResult::Ok;
    }
    marker.draw(*square, phase);
    return display.BlitToHidden(*square, rect.x, rect.y);
}

} // namespace vokarin
