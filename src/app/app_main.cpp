// The application module's entry (app_module.h): the main menu; with `run` /
// `slave` a test or slave mode run straight from the command line (without
// the menu); with `edit`, `edit-sound`, `edit-texts` and `browse` one window
// without the menu. `--home DIR` (or VOKARIN_HOME) names the program folder
// instead of the executable's folder.
#include "app/app_module.h"
#include "app/authoring_command_dialog.h"
#include "app/browse_database_window.h"
#include "app/edit_command_window.h"
#include "app/main_menu_dialog.h"
#include "app/message_box_dialog.h"
#include "app/program_start.h"
#include "app/vokarin_app_window.h"
#include "database/report_environment.h"
#include "platform/settings_store.h"
#include "platform/version.h"
#include "session/command_line.h"
#include "session/language_list.h"
#include "session/program_folder.h"
#include "session/run_flow.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <cstdio>

extern "C" __attribute__((visibility("default"))) int vokarin_app_main(int argc, char** argv) {
    using namespace vokarin;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::string> home = takeHomeOption(args);
    if (std::optional<int> help = answerHelp(args))
        return *help;
    if (args.size() == 1 && args[0] == "--version") {
        std::printf("vokarin %s\n", kVersion);
        return 0;
    }
    const ReportEnvironment reportEnvironment = ReportEnvironment::fromEnvironment();
    const std::optional<std::string> folder = startProgramFolder(home);
    if (!folder)
        return kNoProgramFolder;

    // `vokarin run ...` and `vokarin slave` need no main menu; they print in
    // the language chosen for the menu (the built-in one when none is).
    if (!args.empty() && (args[0] == "run" || args[0] == "slave")) {
        UiLanguage language;
        language.load(*folder, readLanguageIndex(SettingsStore::fromEnvironment()));
        language.install();
        return runCommandLine(args, *folder);
    }
    // The arguments of the commands that open a window are checked before
    // any window can be made.
    std::optional<EditArguments> edit;
    const bool tests = !args.empty() && args[0] == "tests";
    if (tests && args.size() != 1)
        return usageError(kTestsSynopsis, "tests takes no arguments but --home DIR");
    if (!args.empty() && args[0] == "edit") {
        edit = parseEditArguments(args);
        if (!edit)
            return usageError(kEditUsage, "wrong arguments to edit");
    } else if (isAuthoringCommand(args) && !authoringArgumentsAreValid(args)) {
        return usageError(kAuthoringSynopsis, "wrong arguments to " + args[0]);
    }
    const bool browse = !args.empty() && args[0] == "browse";
    if (browse && args.size() != 1)
        return usageError(kBrowseSynopsis, "unexpected argument '" + args[1] + "'");
    // Qt's own options begin with "-"; any other word is no command of ours.
    if (!edit && !browse && !tests && !args.empty() && !args[0].starts_with("-") &&
        !isAuthoringCommand(args))
        return usageError(kProgramSynopsis, "unknown command '" + args[0] + "'");

    QApplication application(argc, argv);
    // The editors started from the command line speak the language chosen
    // for the menu, as the menu does; nothing is asked.
    if (edit || browse || isAuthoringCommand(args)) {
        UiLanguage language;
        language.load(*folder, readLanguageIndex(SettingsStore::fromEnvironment()));
        language.install();
        if (edit)
            return runEditCommand(*edit, *folder);
        return browse ? runBrowseCommand(*folder, reportEnvironment)
                      : runAuthoringCommand(args, *folder);
    }
    // Qt has taken its own options out; anything left is not ours.
    QStringList rest = QApplication::arguments();
    rest.removeFirst();
    std::vector<std::string> remaining;
    for (const QString& arg : rest)
        remaining.push_back(arg.toStdString());
    takeHomeOption(remaining);
    if (tests && !remaining.empty() && remaining.front() == "tests")
        remaining.erase(remaining.begin());
    if (!remaining.empty())
        return usageError(kProgramSynopsis, "unknown option '" + remaining.front() + "'");

    // `vokarin tests` was started from a terminal: its messages are repeated
    // there.
    MessageBoxSink sink(tests ? MessageBoxSink::Echo::Stderr : MessageBoxSink::Echo::None);
    setMessageSink(&sink);
    int status = 0;
    {
        CVokarinApp vokarin(*folder, SettingsStore::fromEnvironment(), reportEnvironment);
        vokarin.startLanguage();
        if (tests) {
            // The menu's test list command without the menu.
            const CVokarinApp::TestListOutcome outcome = vokarin.testList();
            std::printf("selected %d\n", outcome.selected);
            status = outcome.written ? 0 : 1;
        } else {
            sink.setParent(&vokarin.menu());
            status = vokarin.exec();
        }
    }
    setMessageSink(nullptr);
    return status;
}
