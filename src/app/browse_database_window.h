// "Просмотреть базу данных": the run table named by VKRBASE.CFG opened for
// the record browser, the browser shown, the table closed again. Used by the
// main menu and by `vokarin browse`.
#pragma once

#include "database/report_environment.h"

#include <string>

class QWidget;

namespace vokarin {

// False when the database did not open (its message and 65361 shown).
// `environment` goes to the browser's report.
bool browseDatabase(const std::string& programFolder, const ReportEnvironment& environment,
                    QWidget* parent);

// `vokarin browse`: the browser without the main menu. Exit status 0, or 1 when the database did
// not open.
int runBrowseCommand(const std::string& programFolder, const ReportEnvironment& environment);

} // namespace vokarin
