/*
 * Brings typed names into the form a new test stores and finds the first reason not to create it.
 * The functions change nothing on disk.
 */
#include "editor/task_property.h"

#include "platform/cp1251.h"
#include "platform/path_resolve.h"
#include "protocol/protocol_edit.h"
#include "protocol/token_scanner.h"

#include <filesystem>

namespace vokarin {

std::string autoProtocolFileName(std::string_view workingFolder) {
    // A folder name of 60 bytes gives its first 58 plus the extension, 62 in all.
    return cutTo(workingFolder, kAutoNameFolderMax) + ".PRO";
}

std::string plainFileName(std::string_view typed) {
    if (typed == "." || typed == ".." || typed.find_first_of("/\\") != std::string_view::npos)
        return {};
    return TokenScanner::asWord(typed);
}

std::string storedProtocolFileName(std::string_view typed) {
    std::string name = plainFileName(typed);
    constexpr std::string_view kExtension = ".PRO";
    // The length is tested first, because for a shorter name the unsigned subtraction would wrap.
    const bool hasExtension =
        name.size() >= kExtension.size() &&
        equalsNoCase(std::string_view(name).substr(name.size() - kExtension.size()), kExtension);
    // "memory.pro" stays as it is, while "memory.txt" becomes "memory.txt.PRO".
    if (!name.empty() && !hasExtension)
        name += kExtension;
    return name;
}

std::string storedTestName(std::string_view typed) {
    return cutTo(TokenScanner::asQuotedText(typed), kTestNameMax);
}

NewTestCheck checkNewTest(const Protocol& protocol, const std::string& programFolder) {
    if (protocol.name.empty())
        return NewTestCheck::NoTestName;
    if (protocol.protocolFile.empty())
        return NewTestCheck::NoFileName;
    if (protocol.workingFolder.empty())
        return NewTestCheck::NoFolder;
    std::error_code error;
    // With an error code given, a path that cannot be examined counts as absent.
    if (std::filesystem::exists(resolveName(programFolder, protocol.workingFolder), error))
        return NewTestCheck::FolderExists;
    return NewTestCheck::Ok;
}

} // namespace vokarin
