// DirectInput key codes: the codes the input reports, that the event log
// stores and that response rules are compared with. They are the PC set-1
// keyboard scan codes, with 0x80 added for the extended (E0-prefixed) keys.
#pragma once

#include <cstdint>
#include <span>

namespace vokarin {

// Stored and compared codes of the keys the system itself names.
enum class DiKey : uint8_t {
    Escape = 0x01,
    Enter = 0x1C,
    A = 0x1E,
    Space = 0x39,
    Numpad7 = 0x47,
    Numpad8 = 0x48,
    Numpad9 = 0x49,
    Subtract = 0x4A,
    Numpad4 = 0x4B,
    Numpad5 = 0x4C,
    Numpad6 = 0x4D,
    Add = 0x4E,
    Numpad1 = 0x4F,
    Numpad2 = 0x50,
    Numpad3 = 0x51,
    Numpad0 = 0x52,
    Decimal = 0x53,
    Multiply = 0x37,
    NumpadEnter = 0x9C,
    Divide = 0xB5,
    Up = 0xC8,
    Left = 0xCB,
    Right = 0xCD,
    Down = 0xD0,
};

// One SDL scan code (SDL_Scancode value) and the key code it reports.
struct ScancodeKey {
    int scancode;
    uint8_t key;
};

// Every SDL scan code that has a key code, in scan-code order.
std::span<const ScancodeKey> scancodeKeyTable();

// The key code of an SDL scan code; 0 when the key has none.
uint8_t keyCodeForScancode(int scancode);

// A response rule's key (a virtual-key code of the key-name table) as the
// input code Poll reports: the table's DirectInput column, the mouse buttons
// 256 and 257; a code not in the table gives 0, which never matches.
int inputCodeForVirtualKey(int32_t virtualKey);
// The other way: the virtual-key code of a reported input code, 0 when the
// table has none.
int32_t virtualKeyForInputCode(int inputCode);

} // namespace vokarin
