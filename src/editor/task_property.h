// The properties page's rules for a new test: the file name that follows the
// working folder, the plain names its folder and file must be, and the
// checks made before the folder is created.
#pragma once

#include "protocol/protocol.h"

#include <string>
#include <string_view>

namespace vokarin {

constexpr size_t kAutoNameFolderMax = 58;

// The protocol file name that follows a working folder: at most 58 bytes of
// the folder followed by ".PRO".
std::string autoProtocolFileName(std::string_view workingFolder);

// A new test's folder or file name as stored: one word of VOKARIN.CFG
// (TokenScanner::asWord); a name that is not one plain name (it holds "/" or
// "\", or is "." or "..") becomes "" and is refused as an empty one.
std::string plainFileName(std::string_view typed);

// A new test's protocol file name as stored: plainFileName, with ".PRO"
// appended unless it ends in ".PRO" in any letter case ("" stays "").
std::string storedProtocolFileName(std::string_view typed);

// The test name as stored: at most 31 bytes of quoted text
// (TokenScanner::asQuotedText), as VOKARIN.CFG and the protocol hold it.
std::string storedTestName(std::string_view typed);

enum class NewTestCheck { Ok, NoTestName, NoFileName, NoFolder, FolderExists };

// The first problem of a new test's properties, in the order the operator
// is told: test name, file name, working folder, then a folder (or file)
// already at program folder + working folder.
NewTestCheck checkNewTest(const Protocol& protocol, const std::string& programFolder);

} // namespace vokarin
