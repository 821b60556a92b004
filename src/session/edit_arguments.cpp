/*
 * Sorts the command's words into one of the three edit forms, and expresses a protocol file's
 * folder relative to the program folder by comparing path text, without resolving links.
 */
#include "session/edit_arguments.h"

#include "platform/path_resolve.h"

#include <filesystem>

namespace vokarin {

const char* const kEditUsage = "usage: vokarin edit FILE.PRO [--home DIR]\n"
                               "       vokarin edit --text FILE.PRO [--home DIR]\n"
                               "       vokarin edit --new [--home DIR]\n";

std::optional<EditArguments> parseEditArguments(const std::vector<std::string>& args) {
    EditArguments out;
    if (args.size() == 3 && args[0] == "edit" && args[1] == "--text" && !args[2].empty()) {
        out.text = true;
        out.file = args[2];
        return out;
    }
    if (args.size() != 2 || args[0] != "edit" || args[1].empty())
        return std::nullopt;
    if (args[1] == "--new")
        out.newTest = true;
    else if (args[1].front() == '-')
        return std::nullopt;
    else
        out.file = args[1];
    return out;
}

std::string workingFolderOf(const std::string& protocolFile, const std::string& programFolder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path folder = fs::absolute(protocolFile, error).lexically_normal().parent_path();
    const fs::path home = fs::path(programFolder).lexically_normal();
    // programFolder has to be absolute like `folder`, or the result is empty. From /home/lab/ the
    // file /home/lab/TEST/A.PRO gives "TEST", /home/data/A.PRO gives "../data", and a file in the
    // program folder itself gives ".".
    fs::path relative = folder.lexically_relative(home);
    std::string text = relative.generic_string();
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    return nameFromDisk(text);
}

} // namespace vokarin
