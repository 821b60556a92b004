/*
 * Builds the quoted string byte by byte, passing multi-byte UTF-8 sequences through unchanged.
 */
#include "platform/json_string.h"

#include <cstdio>

namespace vokarin {

std::string jsonStringUtf8(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the
        // control-character test.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace vokarin
