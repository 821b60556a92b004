// A UTF-8 text as a JSON string, quotes included: quotes and backslashes
// escaped, control characters as \u00XX.
#pragma once

#include <string>
#include <string_view>

namespace vokarin {

std::string jsonStringUtf8(std::string_view utf8);

} // namespace vokarin
