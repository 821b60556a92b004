// Text code page. Files, records and wire replies hold Windows-1251 bytes;
// only the user interface and printed output use UTF-8. Every conversion
// between the two goes through these functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vokarin {

// Windows-1251 bytes to UTF-8. Every byte maps to a character, so the
// conversion is lossless.
std::string cp1251ToUtf8(std::string_view cp1251);

// UTF-8 to Windows-1251. Characters the code page lacks, and bytes that are
// not valid UTF-8, become `replacement`.
std::string utf8ToCp1251(std::string_view utf8, char replacement = '?');
// UTF-8 to Windows-1251 when every character converts; nothing for text that
// is not valid UTF-8 or holds a character the code page lacks.
std::optional<std::string> utf8ToCp1251Exact(std::string_view utf8);
// Whether `text` is valid UTF-8 (ASCII is).
bool isValidUtf8(std::string_view text);

// Letter case in Windows-1251: Latin and Cyrillic letters (including Ё/ё).
unsigned char upperCp1251(unsigned char c);
unsigned char lowerCp1251(unsigned char c);
std::string upperCp1251(std::string_view text);

// Comparison without regard to letter case (Latin and Cyrillic), as the
// system compares keywords and names.
bool equalsNoCase(std::string_view a, std::string_view b);
int compareNoCase(std::string_view a, std::string_view b);

} // namespace vokarin
