// Which device file is COM n. The program folder may hold COMPORTS.CFG, a
// text file of lines "COMn PATH" (n 1..32, the keyword in any letter case,
// lines beginning with ';' are comments); a port it does not name is the
// standard serial device /dev/ttyS(n-1).
#pragma once

#include <string>

namespace vokarin {

inline constexpr const char* kComPortsFileName = "COMPORTS.CFG";

// The device path of COM `number` (1-based). `programFolder` ends in "/".
std::string comPortDevicePath(const std::string& programFolder, int number);

} // namespace vokarin
