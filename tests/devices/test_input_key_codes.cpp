// The key codes: the scan-code table and the key-name conversions agree.
#include "devices/key_codes.h"
#include "devices/response_input.h"
#include "protocol/vocabulary.h"

#include <SDL_scancode.h>
#include <gtest/gtest.h>
#include <set>

namespace vokarin {
namespace {

// Follows each name round the full circle: name to virtual key, to input code, and back to the
// same virtual key.
TEST(KeyCodes, EveryNamedKeyIsReportedWithItsTableCode) {
    // The physical key behind each key name of response rules.
    struct Case {
        const char* keyword;
        int scancode; // -1: a mouse button
    };
    const Case cases[] = {
        {"VK_SPACE", SDL_SCANCODE_SPACE},
        {"VK_LEFT", SDL_SCANCODE_LEFT},
        {"VK_UP", SDL_SCANCODE_UP},
        {"VK_RIGHT", SDL_SCANCODE_RIGHT},
        {"VK_DOWN", SDL_SCANCODE_DOWN},
        {"VK_NUMPAD0", SDL_SCANCODE_KP_0},
        {"VK_NUMPAD1", SDL_SCANCODE_KP_1},
        {"VK_NUMPAD2", SDL_SCANCODE_KP_2},
        {"VK_NUMPAD3", SDL_SCANCODE_KP_3},
        {"VK_NUMPAD4", SDL_SCANCODE_KP_4},
        {"VK_NUMPAD5", SDL_SCANCODE_KP_5},
        {"VK_NUMPAD6", SDL_SCANCODE_KP_6},
        {"VK_NUMPAD7", SDL_SCANCODE_KP_7},
        {"VK_NUMPAD8", SDL_SCANCODE_KP_8},
        {"VK_NUMPAD9", SDL_SCANCODE_KP_9},
        {"VK_DECIMAL", SDL_SCANCODE_KP_PERIOD},
        {"VK_DIVIDE", SDL_SCANCODE_KP_DIVIDE},
        {"VK_MULTIPLY", SDL_SCANCODE_KP_MULTIPLY},
        {"VK_SUBTRACT", SDL_SCANCODE_KP_MINUS},
        {"VK_ADD", SDL_SCANCODE_KP_PLUS},
        {"MOUSE_LEFT", -1},
        {"MOUSE_RIGHT", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        int32_t virtualKey = findKeyCode(c.keyword);
        ASSERT_GT(virtualKey, 0);
        int code = inputCodeForVirtualKey(virtualKey);
        // A keyboard name must give the very code the scan-code table holds for its physical key;
        // otherwise a rule naming the key would never match its press. Mouse buttons have no scan
        // code, so only the lower bound of their range is checked.
        if (c.scancode >= 0)
            EXPECT_EQ(code, keyCodeForScancode(c.scancode));
        else
            EXPECT_GE(code, kMouseButtonEventBase);
        EXPECT_EQ(virtualKeyForInputCode(code), virtualKey);
    }
}

// Zero means "no such code" in both directions. A key can be reported and still have no name: the
// middle button arrives as 258 but converts to 0.
TEST(KeyCodes, ConversionsOfCodesOutsideTheTable) {
    EXPECT_EQ(inputCodeForVirtualKey(0x41), 0); // 'A' has no key name
    EXPECT_EQ(inputCodeForVirtualKey(0), 0);
    EXPECT_EQ(inputCodeForVirtualKey(0x100), kMouseButtonEventBase);
    EXPECT_EQ(inputCodeForVirtualKey(0x101), kMouseButtonEventBase + 1);
    EXPECT_EQ(virtualKeyForInputCode(kEnterEvent), 0);
    EXPECT_EQ(virtualKeyForInputCode(258), 0); // middle button
}

TEST(KeyCodes, TheScanCodeTableIsConsistent) {
    EXPECT_EQ(keyCodeForScancode(SDL_SCANCODE_ESCAPE), kEscapeEvent);
    EXPECT_EQ(keyCodeForScancode(SDL_SCANCODE_RETURN), kEnterEvent);
    EXPECT_EQ(keyCodeForScancode(SDL_SCANCODE_KP_ENTER), 156);
    EXPECT_EQ(keyCodeForScancode(SDL_SCANCODE_UNKNOWN), 0);
    // -1 and SDL_NUM_SCANCODES lie just outside the valid indices on either side and must give 0.
    EXPECT_EQ(keyCodeForScancode(-1), 0);
    EXPECT_EQ(keyCodeForScancode(SDL_NUM_SCANCODES), 0);
    // Two physical keys share a code only where boards put them in one place.
    std::set<int> seen;
    std::set<int> shared = {0x2B, 0xA0}; // backslash / ISO hash; the two mute keys
    int previous = -1;
    for (const ScancodeKey& entry : scancodeKeyTable()) {
        // Strictly rising scan codes prove the table is sorted and lists no physical key twice.
        // Starting at -1 lets the first entry be as low as 0.
        EXPECT_GT(entry.scancode, previous);
        previous = entry.scancode;
        // Zero is what a lookup returns for an unknown key, so an entry may not use it.
        EXPECT_NE(entry.key, 0);
        // insert() reports false in second when the code was seen before; that is allowed just for
        // the two codes in `shared`.
        if (!seen.insert(entry.key).second) {
            EXPECT_TRUE(shared.count(entry.key)) << "code " << int(entry.key) << " twice";
        }
    }
}

} // namespace
} // namespace vokarin
