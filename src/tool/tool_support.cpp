/*
 * Gives the commands their common protocol reading, JSON text and usage message. Paths and output
 * are UTF-8 while the protocol's texts are Windows-1251, so the conversion happens here, at the
 * border.
 */
#include "tool/tool_support.h"

#include "platform/cp1251.h"
#include "protocol/protocol_reader.h"
#include "tool/tool_command.h"

#include <cstdio>

namespace vokarin {

std::string fileTitle(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last extension goes: "a.b.PRO" gives "a.b".
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool readForTool(Protocol& protocol, const std::string& path) {
    std::string title = utf8ToCp1251(fileTitle(path));
    if (readProtocol(protocol, title, path, title))
        return true;
    std::printf("%s\n", cp1251ToUtf8(protocolErrorMessage(protocol)).c_str());
    return false;
}

std::string jsonString(std::string_view cp1251) {
    std::string out = "\"";
    for (char c : cp1251ToUtf8(cp1251)) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
        // control characters without this cast.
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

int usage(const char* synopsis) {
    std::fprintf(stderr, "usage: vokarin-tool %s\n", synopsis);
    return kToolUsage;
}

} // namespace vokarin
