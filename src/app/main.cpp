// vokarin: the main menu, or with `run` / `slave` a test or slave mode run
// straight from the command line (without Qt), with `edit` the protocol
// editor, with `browse` the record browser. `--home DIR` (or VOKARIN_HOME) names the
// program folder instead of the executable's folder.
#include "app/browse_database_window.h"
#include "app/edit_command_window.h"
#include "app/main_menu_dialog.h"
#include "app/message_box_dialog.h"
#include "app/program_folder.h"
#include "app/run_flow.h"
#include "app/vokarin_app_window.h"
#include "platform/settings_store.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kUsageError = 2;

void printUsage() {
    std::fputs("usage: vokarin [--home DIR]\n"
               "       vokarin run TEST [options] [--home DIR]\n"
               "       vokarin slave [--home DIR]\n"
               "       vokarin edit FILE.PRO | --new [--home DIR]\n"
               "       vokarin browse [--home DIR]\n",
               stderr);
}

} // namespace

int main(int argc, char** argv) {
    using namespace vokarin;
    // A write beyond the file size limit fails as a full disk does, reported
    // by the file classes, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::string> home = takeHomeOption(args);
    const char* environment = std::getenv("VOKARIN_HOME");
    std::optional<std::string> folder =
        programFolder(executablePath(), home,
                      environment ? std::optional<std::string>(environment) : std::nullopt);
    if (!folder) {
        std::fputs("vokarin: the program folder has more than 259 characters\n", stderr);
        return kUsageError;
    }
    if (!std::filesystem::is_directory(*folder)) {
        std::fprintf(stderr, "vokarin: no program folder %s\n", folder->c_str());
        return kUsageError;
    }

    // `vokarin run ...` and `vokarin slave` need no main menu.
    if (!args.empty() && (args[0] == "run" || args[0] == "slave"))
        return runCommandLine(args, *folder);

    // `vokarin edit ...` is checked before any window can be made.
    std::optional<EditArguments> edit;
    if (!args.empty() && args[0] == "edit") {
        edit = parseEditArguments(args);
        if (!edit) {
            std::fputs(kEditUsage, stderr);
            return kUsageExit;
        }
    }

    const bool browse = !args.empty() && args[0] == "browse";
    if (browse && args.size() != 1) {
        std::fputs(kBrowseUsage, stderr);
        return kUsageExit;
    }

    QApplication application(argc, argv);
    // Qt has taken its own options out; anything left is not ours.
    QStringList rest = QApplication::arguments();
    rest.removeFirst();
    std::vector<std::string> remaining;
    for (const QString& arg : rest)
        remaining.push_back(arg.toStdString());
    takeHomeOption(remaining);
    if (edit)
        return runEditCommand(*edit, *folder);
    if (browse)
        return runBrowseCommand(*folder);
    if (!remaining.empty()) {
        printUsage();
        return kUsageError;
    }

    MessageBoxSink sink;
    setMessageSink(&sink);
    int status = 0;
    {
        CVokarinApp vokarin(*folder, SettingsStore::fromEnvironment());
        vokarin.startLanguage();
        sink.setParent(&vokarin.menu());
        status = vokarin.exec();
    }
    setMessageSink(nullptr);
    return status;
}
