// vokarin: `vokarin browse` shows the record browser from here; the menu and
// every other command are the application module's (app_module.h), loaded
// for them only, so that the browser starts with Qt and the table alone.
#include "app/app_module.h"
#include "app/browse_database_window.h"
#include "app/program_start.h"
#include "database/report_environment.h"
#include "platform/settings_store.h"
#include "session/language_list.h"
#include "session/program_folder.h"
#include "ui/ui_language.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv) {
    using namespace vokarin;
    // A write beyond the file size limit fails as a full disk does, reported
    // by the file classes, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::optional<std::string> home = takeHomeOption(args);
    if (args.size() != 1 || args[0] != "browse")
        return runAppModule(argc, argv);

    const ReportEnvironment reportEnvironment = ReportEnvironment::fromEnvironment();
    const std::optional<std::string> folder = startProgramFolder(home);
    if (!folder)
        return kNoProgramFolder;
    QApplication application(argc, argv);
    // The browser speaks the language chosen for the menu; nothing is asked.
    UiLanguage language;
    language.load(*folder, readLanguageIndex(SettingsStore::fromEnvironment()));
    language.install();
    return runBrowseCommand(*folder, reportEnvironment);
}
