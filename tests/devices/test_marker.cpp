/*
 * Checks the marker square that is painted on the screen in step with a stimulus: its place and
 * size, its black and white patterns, when it is painted, and how its settings are stored. A
 * marker is built from a settings record and a screen size, from which its rectangle follows.
 * Drawing fills a square bitmap according to signal type and phase, and drawSyncMarker brings that
 * square onto the display's hidden page at the rectangle. The storage test runs the other way,
 * from raw bytes in a settings store to a finished marker.
 */
#include "devices/display_memory.h"
#include "devices/sync_marker.h"
#include "platform/settings_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vokarin {
namespace {

// Fields not set here keep the defaults of the record.
SyncMarkerSettings markerSettings(int position, int size, int type = 0) {
    SyncMarkerSettings settings;
    settings.position = position;
    settings.size = size;
    settings.signalType = type;
    return settings;
}

// The side depends on the screen height alone: sizes 0 to 4 take 2, 3, 4, 7 and 10 percent of it,
// rounded to the nearest pixel. Far edges are the screen minus the side, 1024 - 77 = 947 and 768 -
// 77 = 691, while centred positions drop the half pixel, so 376.5 becomes 376.
TEST(SyncMarker, Geometry) {
    struct Case {
        int width, height, position, size;
        Rect expected;
    };
    const Case cases[] = {
        {1024, 768, 6, 4, {947, 691, 77, 77}}, // 76.8 to the nearest pixel
        {1024, 768, 1, 0, {0, 0, 15, 15}},     // 15.36
        {1024, 768, 1, 2, {0, 0, 31, 31}},     // 30.72
        {1024, 768, 1, 1, {0, 0, 23, 23}},     // 23.04
        {1024, 768, 1, 3, {0, 0, 54, 54}},     // 53.76
        {1024, 768, 2, 0, {0, 376, 15, 15}},   // (768 - 15) / 2 = 376.5
        {1024, 768, 3, 0, {0, 753, 15, 15}},
        {1024, 768, 4, 0, {1009, 0, 15, 15}},
        {1024, 768, 5, 0, {1009, 376, 15, 15}},
        {1024, 768, 7, 0, {504, 0, 15, 15}}, // (1024 - 15) / 2 = 504.5
        {1024, 768, 8, 0, {504, 753, 15, 15}},
        {640, 480, 0, 4, {0, 0, 48, 48}}, // off: still sized, at 0, 0
    };
    for (const Case& c : cases) {
        const SyncMarker marker(markerSettings(c.position, c.size), c.width, c.height);
        EXPECT_EQ(marker.rect(), c.expected) << "position " << c.position << " size " << c.size;
        // Position 0 alone means off; the rectangle cannot tell, since position 1 also lies at 0,
        // 0.
        EXPECT_EQ(marker.on(), c.position != 0);
    }
}

// The pattern as a string of rows (horizontal types) or columns (vertical):
// 'B' black, 'W' white, per line of the square.
std::string lines(const Bitmap& square, bool columns) {
    // A line of mixed colours gives '?', and a line of one colour that is neither black nor white
    // gives '.', which is how unpainted lines show up.
    std::string out;
    const int count = columns ? square.width() : square.height();
    for (int i = 0; i < count; ++i) {
        const uint32_t first = columns ? square.pixel(i, 0) : square.pixel(0, i);
        bool uniform = true;
        for (int j = 0; j < (columns ? square.height() : square.width()); ++j) {
            // Each pixel is compared with the first of its line, so one different pixel is enough
            // to clear the flag for good.
            uniform &= (columns ? square.pixel(i, j) : square.pixel(j, i)) == first;
        }
        out += !uniform ? '?' : first == kBlack.pixel() ? 'B' : first == kWhite.pixel() ? 'W' : '.';
    }
    return out;
}

// Phase 1 swaps black and white for every type. Types 2 and 3 split the square into upper and
// lower halves, 4 and 5 into left and right; read across the split, all 15 lines are mixed, hence
// the question marks.
TEST(SyncMarker, PatternsInBothPhases) {
    struct Case {
        int type, phase;
        const char* rows;    // side 15
        const char* columns; // side 15
    };
    // The cases keep pointers into these strings, so the strings have to outlive the table.
    const std::string b15(15, 'B'), w15(15, 'W');
    const char* top = "BBBBBBBWWWWWWWW"; // black half of 15 / 2 = 7, then 8 white
    const char* topWhite = "WWWWWWWBBBBBBBB";
    const Case cases[] = {
        {0, 0, b15.c_str(), b15.c_str()},    {0, 1, w15.c_str(), w15.c_str()},
        {1, 0, w15.c_str(), w15.c_str()},    {1, 1, b15.c_str(), b15.c_str()},
        {2, 0, top, "???????????????"},      {2, 1, topWhite, "???????????????"},
        {3, 0, topWhite, "???????????????"}, {3, 1, top, "???????????????"},
        {4, 0, "???????????????", top},      {4, 1, "???????????????", topWhite},
        {5, 0, "???????????????", topWhite}, {5, 1, "???????????????", top},
    };
    for (const Case& c : cases) {
        const SyncMarker marker(markerSettings(1, 0, c.type), 1024, 768);
        // The starting colour is neither black nor white, so a pixel that draw leaves out cannot
        // pass as painted.
        Bitmap square = *Bitmap::make(15, 15, Colour{1, 2, 3});
        ASSERT_TRUE(marker.draw(square, c.phase));
        EXPECT_EQ(lines(square, false), c.rows) << "type " << c.type << " phase " << c.phase;
        EXPECT_EQ(lines(square, true), c.columns) << "type " << c.type << " phase " << c.phase;
    }
}

// Types run from 0 to 5, so 6 is the first unknown one. The call reports failure and the bitmap
// keeps its colour.
TEST(SyncMarker, UnknownSignalTypePaintsNothing) {
    const SyncMarker marker(markerSettings(1, 0, 6), 1024, 768);
    Bitmap square = *Bitmap::make(15, 15, Colour{1, 2, 3});
    EXPECT_FALSE(marker.draw(square, 0));
    EXPECT_EQ(lines(square, false), std::string(15, '.'));
}

TEST(SyncMarker, IsDrawnIntoTheHiddenPageOnlyWhenOn) {
    MemoryDisplay display;
    display.Open();
    ASSERT_EQ(display.SetMode(1024, 768, 32), SetModeResult::Ok);
    display.FillHidden(Rect{0, 0, 1024, 768}, Colour{9, 9, 9});
    const SyncMarker marker(markerSettings(6, 4, 1), 1024, 768);
    ASSERT_EQ(drawSyncMarker(display, marker, 0), DrawResult::Ok);
    const Bitmap& page = display.hiddenPage();
    // Type 1 in phase 0 is white all over. The first two probes are opposite corners of the
    // square, the next two lie one pixel to its left and one above it, so a shift by one pixel
    // would show.
    EXPECT_EQ(page.pixel(947, 691), kWhite.pixel());
    EXPECT_EQ(page.pixel(1023, 767), kWhite.pixel());
    EXPECT_EQ(page.pixel(946, 767), Colour(9, 9, 9).pixel());
    EXPECT_EQ(page.pixel(1023, 690), Colour(9, 9, 9).pixel());

    // An off marker still has a 77 pixel rectangle at 0, 0, so that corner is where a wrongly
    // painted square would appear. Skipping the drawing counts as success.
    const SyncMarker off(markerSettings(0, 4, 1), 1024, 768);
    display.FillHidden(Rect{0, 0, 1024, 768}, Colour{9, 9, 9});
    ASSERT_EQ(drawSyncMarker(display, off, 0), DrawResult::Ok);
    EXPECT_EQ(display.hiddenPage().pixel(0, 0), Colour(9, 9, 9).pixel());
}

TEST(SyncMarkerSettings, StoredAsSixtyFourRawBytes) {
    test::TempDir dir;
    const SettingsStore store(dir.path());
    // Missing: the zero record is stored and returned.
    const SyncMarkerSettings missing = readSyncMarkerSettings(store, "Vokarin");
    EXPECT_EQ(missing.position, 0);
    // Read from the store directly, to show that the reader wrote the record and did not just
    // return defaults.
    const auto stored = store.read("SynImage", "Vokarin");
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, std::vector<uint8_t>(64, 0));

    // Little-endian fields at 0, 4, 8, 12.
    std::vector<uint8_t> bytes(64, 0);
    bytes[0] = 6;
    bytes[4] = 4;
    bytes[8] = 3;
    bytes[12] = 1;
    ASSERT_TRUE(store.write("SynImage", "Vokarin", bytes));
    const SyncMarker marker = SyncMarker::create(store, "Vokarin", 1024, 768);
    EXPECT_EQ(marker.settings().signalType, 3);
    EXPECT_EQ(marker.settings().firstVisualOnly, 1);
    // Position 6 with size 4 on this screen, the same rectangle as in the geometry table.
    EXPECT_EQ(marker.rect(), (Rect{947, 691, 77, 77}));

    // A short value fills the front; the rest stays zero.
    ASSERT_TRUE(store.write("SynImage", "Vokarin", {5, 0, 0, 0, 2}));
    // Five bytes cover the position and only the lowest byte of the size; the three missing size
    // bytes count as zero, which makes the size 2.
    const SyncMarkerSettings shortValue = readSyncMarkerSettings(store, "Vokarin");
    EXPECT_EQ(shortValue.position, 5);
    EXPECT_EQ(shortValue.size, 2);
    EXPECT_EQ(shortValue.signalType, 0);
    // An empty value is the all-zero record (no copy from an empty buffer).
    ASSERT_TRUE(store.write("SynImage", "Vokarin", {}));
    EXPECT_EQ(readSyncMarkerSettings(store, "Vokarin").position, 0);

    SyncMarkerSettings written = markerSettings(8, 1, 5);
    ASSERT_TRUE(writeSyncMarkerSettings(store, "Vokarin", written));
    const auto back = store.read("SynImage", "Vokarin");
    // The size must be certain before 64 bytes are compared, or the comparison could read past the
    // end.
    ASSERT_EQ(back->size(), 64u);
    EXPECT_EQ(std::memcmp(back->data(), &written, 64), 0);
    // Byte 8 is the low byte of the signal type, so the layout is checked apart from the struct's
    // own memory image.
    EXPECT_EQ((*back)[0], 8);
    EXPECT_EQ((*back)[8], 5);
}

} // namespace
} // namespace vokarin
