/*
 * Settles the program folder from the option, the environment or the executable's path. The work
 * is on the path text alone, so the folder returned need not exist.
 */
#include "app/program_folder.h"

#include <filesystem>
#include <system_error>

namespace vokarin {

std::optional<std::string> takeHomeOption(std::vector<std::string>& args) {
    std::optional<std::string> home;
    for (size_t i = 0; i + 1 < args.size();) {
        if (args[i] == "--home") {
            home = args[i + 1];
            // Erasing the pair moves the next argument to position i, so the index stays; a later
            // pair overwrites home.
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                       args.begin() + static_cast<std::ptrdiff_t>(i + 2));
        } else {
            ++i;
        }
    }
    return home;
}

std::optional<std::string> programFolder(const std::string& executablePath,
                                         const std::optional<std::string>& homeOption,
                                         const std::optional<std::string>& homeEnvironment) {
    std::filesystem::path folder;
    // An empty value counts as not given: `--home ""` falls back to the environment.
    if (homeOption && !homeOption->empty())
        folder = *homeOption;
    else if (homeEnvironment && !homeEnvironment->empty())
        folder = *homeEnvironment;
    else
        folder = std::filesystem::path(executablePath).parent_path();
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec)
        return std::nullopt;
    // For example, `/opt/a/../v` becomes `/opt/v` and then `/opt/v/`.
    std::string text = absolute.lexically_normal().string();
    if (text.empty() || text.back() != '/')
        text += '/';
    // Measured after the slash is added, so the slash counts towards the limit.
    if (text.size() > kMaxProgramFolder)
        return std::nullopt;
    return text;
}

std::string executablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

} // namespace vokarin
