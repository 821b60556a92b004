/*
 * Turns a field's text into a number, rejecting it at the first bad character.
 */
#include "ui/number_field.h"

namespace vokarin {

std::optional<int32_t> parseNumberField(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > kNumberFieldMax)
            return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

} // namespace vokarin
