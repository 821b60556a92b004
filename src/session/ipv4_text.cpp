/*
 * Converts between a 32-bit address in host byte order and its dotted text, high byte first, so
 * that parseIpv4 reads back what ipv4Text writes.
 */
#include "session/ipv4_text.h"

#include <cctype>

namespace vokarin {

std::string ipv4Text(uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

bool parseIpv4(const std::string& text, uint32_t& address) {
    uint32_t value = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        size_t digits = 0;
        uint32_t number = 0;
        // Takes a fourth digit only so that the length check below can refuse it: "0001" fails
        // although its value would fit, and number cannot pass 9999.
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])) &&
               digits < 4) {
            number = number * 10 + static_cast<uint32_t>(text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || digits > 3 || number > 255)
            return false;
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
        if (part < 3) {
            if (pos >= text.size() || text[pos] != '.')
                return false;
            ++pos;
        }
        value = (value << 8) | number;
    }
    if (pos != text.size())
        return false;
    address = value;
    return true;
}

} // namespace vokarin
