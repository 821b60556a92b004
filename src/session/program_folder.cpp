/*
 * Settles which folder holds the program's files, and for an installed system fills a folder for
 * each user from the shared template. The choice between options, environment and executable only
 * computes a path; userProgramFolder is the step that writes to disk. Its stamp file lets later
 * starts of the same version skip the copying.
 */
#include "session/program_folder.h"

#include "platform/file.h"
#include "platform/folder_seed.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vokarin {
namespace {

// The version a user's program folder was last filled by; empty when its
// stamp is missing or does not read (it is then filled again, which adds only
// what is missing).
std::string stampedVersion(const std::string& stamp) {
    File file;
    if (!file.open(stamp, File::Read))
        return {};
    // At most 64 bytes are read and compared byte for byte, so a longer version string would not
    // match and the folder would be filled again at each start.
    char text[64];
    try {
        return std::string(text, file.read(text, sizeof(text)));
    } catch (const FileException&) {
        return {};
    }
}

} // namespace

std::optional<std::string> takeHomeOption(std::vector<std::string>& args) {
    std::optional<std::string> home;
    // After an erase `i` stays put, because the next argument has slid into its place. {"--home",
    // "a", "run", "--home", "b"} leaves {"run"} and returns "b".
    for (size_t i = 0; i + 1 < args.size();) {
        if (args[i] == "--home") {
            home = args[i + 1];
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
    // An empty `--home` value counts as not given and falls through to the environment.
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
    // Normalising works on the text alone and does not follow links: "/opt/a/../b" becomes
    // "/opt/b/". The added slash counts towards the length limit.
    std::string text = absolute.lexically_normal().string();
    if (text.empty() || text.back() != '/')
        text += '/';
    if (text.size() > kMaxProgramFolder)
        return std::nullopt;
    return text;
}

std::optional<std::string> installedTemplateFolder(const std::string& executablePath) {
    namespace fs = std::filesystem;
    const fs::path bin = fs::path(executablePath).parent_path();
    const fs::path share = bin.parent_path() / "share" / "vokarin";
    std::error_code ec;
    if (bin.filename() != "bin" || fs::exists(bin / "VOKARIN.CFG", ec) ||
        !fs::is_regular_file(share / "VOKARIN.CFG", ec))
        return std::nullopt;
    return share.string() + "/";
}

std::optional<std::string> userProgramFolder(const std::string& templateFolder,
                                             const std::string& userFolder,
                                             const std::string& version, std::string& problem) {
    const std::string stamp = userFolder + ".vokarin-version";
    // Tests for equality, not for a newer version, so going back to an older version fills the
    // folder again too.
    if (stampedVersion(stamp) == version)
        return userFolder;
    std::string failed;
    if (!addMissingFiles(templateFolder, userFolder, failed)) {
        problem = failed + ": " + std::strerror(errno);
        return std::nullopt;
    }
    try {
        // The stamp is written last: if copying fails halfway, the old stamp stays and the next
        // start tries again.
        File file(stamp, File::Write | File::Create);
        file.write(version.data(), version.size());
        file.close();
    } catch (const FileException& e) {
        problem = stamp + ": " + e.what();
        return std::nullopt;
    }
    return userFolder;
}

std::string executablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

} // namespace vokarin
