// The editor's number fields: digits only, 0 .. 2 147 483 647.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vokarin {

constexpr uint32_t kNumberFieldMax = 2147483647u;

// The value of a number field's text; none when it is empty, holds anything
// but the digits 0-9 or is above kNumberFieldMax.
std::optional<int32_t> parseNumberField(std::string_view text);

} // namespace vokarin
