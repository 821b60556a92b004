/*
 * Looks a port up in the program folder's list, where the first matching line wins, and otherwise
 * derives the standard device name from the number.
 */
#include "devices/com_port_names.h"

#include "platform/cp1251.h"
#include "platform/path_resolve.h"

#include <fstream>
#include <string_view>

namespace vokarin {
namespace {

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

} // namespace

std::string comPortDevicePath(const std::string& programFolder, int number) {
    std::string wanted = "COM" + std::to_string(number);
    // A list that cannot be opened yields no lines, which leads to the default below.
    std::ifstream list(resolvePath(programFolder + kComPortsFileName));
    std::string line;
    while (std::getline(list, line)) {
        std::string_view item = trimmed(line);
        if (item.empty() || item.front() == ';')
            continue;
        size_t gap = item.find_first_of(" \t");
        // Compares the whole first word, so a line for COM10 does not answer for COM1.
        if (gap == std::string_view::npos || !equalsNoCase(item.substr(0, gap), wanted))
            continue;
        std::string_view path = trimmed(item.substr(gap));
        if (!path.empty())
            return std::string(path);
    }
    // Linux counts from 0: COM1 is /dev/ttyS0.
    return "/dev/ttyS" + std::to_string(number - 1);
}

} // namespace vokarin
