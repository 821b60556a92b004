// vokarin-tool db-recover: moves the runs that their database did not take,
// kept in the recovery table of the user's data folder, into a run table,
// each with its log.
#include "database/store_run.h"
#include "platform/user_data_folder.h"
#include "session/recovered_run_logs.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <cstdio>

namespace vokarin {
namespace {

int dbRecover(const std::vector<std::string>& args) {
    expectArguments(args, 1, "FILE.DBF");
    const std::string recovery = recoveryTablePath(userDataFolder());
    const RecoveredRuns runs = moveRecoveredRunsWithLogs(recovery, args[0]);
    if (!runs.ok) {
        std::fprintf(stderr,
                     "vokarin-tool db-recover: %d runs were moved before the error; the others "
                     "stay in %s, and db-recover moves them, each once, when started again\n",
                     runs.moved, recovery.c_str());
        return kToolFailed;
    }
    std::printf("recovered %d\n", runs.moved);
    return kToolOk;
}

const ToolCommandRegistration kRecover({"db-recover", "FILE.DBF", dbRecover});

} // namespace
} // namespace vokarin
