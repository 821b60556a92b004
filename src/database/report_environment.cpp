/*
 * Starts from the struct's defaults and replaces those whose environment variable is set.
 */
#include "database/report_environment.h"

#include <cstdlib>

namespace vokarin {

ReportEnvironment ReportEnvironment::fromEnvironment() {
    ReportEnvironment environment;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
        environment.tempFolder = tmp;
    if (const char* office = std::getenv("VOKARIN_SOFFICE"); office && *office)
        environment.officeProgram = office;
    // Unlike the two above, an empty PATH is taken over too.
    if (const char* path = std::getenv("PATH"))
        environment.searchPath = path;
    return environment;
}

} // namespace vokarin
