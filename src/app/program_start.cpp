/*
 * Settles the program folder of a start and checks that it can be used. An installed system with
 * neither --home nor VOKARIN_HOME first gets a folder in the user's data; the result then passes
 * through programFolder() like a --home value. Each failure prints its own message on stderr and
 * returns nothing.
 */
#include "app/program_start.h"

#include "platform/user_data_folder.h"
#include "platform/version.h"
#include "session/program_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vokarin {

std::optional<std::string> startProgramFolder(std::optional<std::string> home) {
    const char* environment = std::getenv("VOKARIN_HOME");
    // An installed system runs in the user's own program folder, made from
    // the installation's demo at the first start.
    const std::string executable = executablePath();
    const std::optional<std::string> installed = installedTemplateFolder(executable);
    // An empty VOKARIN_HOME counts as not set, so it does not keep an installed system from its
    // user folder.
    if (installed && !home && !(environment && *environment)) {
        std::string problem;
        home = userProgramFolder(*installed, userDataFolder() + "home/", kVersion, problem);
        if (!home) {
            std::fprintf(stderr, "vokarin: cannot make the program folder: %s\n", problem.c_str());
            return std::nullopt;
        }
    }
    std::optional<std::string> folder = programFolder(
        executable, home, environment ? std::optional<std::string>(environment) : std::nullopt);
    if (!folder) {
        std::fputs("vokarin: the program folder has more than 259 characters\n", stderr);
        return std::nullopt;
    }
    // programFolder() works on the text of the path, so a mistyped --home is first noticed here.
    if (!std::filesystem::is_directory(*folder)) {
        std::fprintf(stderr, "vokarin: no program folder %s\n", folder->c_str());
        return std::nullopt;
    }
    return folder;
}

} // namespace vokarin
