// IPv4 addresses as the settings dialog shows them: "a.b.c.d".
#pragma once

#include <cstdint>
#include <string>

namespace vokarin {

// The dotted text of an address in host byte order (a is the high byte).
std::string ipv4Text(uint32_t address);
// Reads four decimal parts 0..255 separated by dots (blanks around a part
// allowed); false, `address` unchanged, for any other text.
bool parseIpv4(const std::string& text, uint32_t& address);

} // namespace vokarin
