/*
 * Runs the record browser over the program folder's run table, reporting a table that does not
 * open and turning that result into an exit status for the command line.
 */
#include "app/browse_database_window.h"

#include "app/base_open_dialog.h"
#include "app/message_box_dialog.h"
#include "database/base_settings.h"
#include "database/run_base.h"
#include "platform/cp1251.h"
#include "platform/message_sink.h"
#include "ui/ui_text.h"

namespace vokarin {

bool browseDatabase(const std::string& programFolder, const ReportEnvironment& environment,
                    QWidget* parent) {
    CRunBase base(baseSettingsPath(programFolder));
    if (!base.OpenBase()) {
        messageSink().show(uiMessage(CannotOpenFile, utf8ToCp1251(base.DatabasePath())),
                           MessageButtons::Ok);
        return false;
    }
    // The browser opens the table for each of its reads and writes only.
    base.Close();
    {
        // The dialog keeps a reference to `base`, so this block destroys it before the table is
        // closed for the last time.
        CBaseOpen browser(base, programFolder, environment, parent);
        browser.exec();
    }
    base.Close();
    return true;
}

int runBrowseCommand(const std::string& programFolder, const ReportEnvironment& environment) {
    // Has to live before the database is opened, since a failure there is reported through the
    // message sink.
    CommandMessageBoxes messages;
    return browseDatabase(programFolder, environment, nullptr) ? 0 : 1;
}

} // namespace vokarin
