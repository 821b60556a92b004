/*
 * Prepares the data for a new run from the previous header and the test list, then puts the
 * operator's choices back into that header.
 */
#include "session/start_new_task.h"

#include "platform/file.h"
#include "platform/path_resolve.h"
#include "protocol/task_list.h"

namespace vokarin {
namespace {

std::string formatLocal(std::time_t now, const char* format) {
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // strftime returns 0 when the text does not fit, which gives an empty string.
    size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

} // namespace

void stampRunHeader(RunHeaderFields& header, std::time_t now) {
    header.date = formatLocal(now, "%d/%m/%Y");
    header.time = formatLocal(now, "%H:%M:%S");
}

StartNewTask makeStartNewTask(const RunHeaderFields& current, const std::string& programFolder,
                              std::time_t now) {
    StartNewTask task;
    task.header = current;
    // Anything that does not start with "F", an empty field included, counts as male; accepting
    // the dialog then rewrites the field as one letter.
    task.female = current.sex.starts_with("F");
    stampRunHeader(task.header, now);
    TestList list;
    if (list.read(resolvePath(programFolder + "VOKARIN.CFG")))
        for (const TestEntry& e : list.entries())
            task.testNames.push_back(e.name);
    return task;
}

void acceptStartNewTask(StartNewTask& task, int32_t selected) {
    task.header.sex = std::string(task.female ? "F" : "M");
    // The negative test must come before the cast. With no valid choice, the header keeps its
    // earlier test name.
    if (selected < 0 || static_cast<size_t>(selected) >= task.testNames.size()) {
        task.testIndex = -1;
        return;
    }
    task.testIndex = selected;
    task.header.testName =
        task.testNames[static_cast<size_t>(selected)].substr(0, kMaxTestNameField);
}

bool prepareSingleTrialFile(const std::string& path) {
    File file;
    if (!file.open(path, File::Write | File::Create | File::ShareDenyWrite))
        return false;
    file.abort();
    File::removeIfExists(path);
    return true;
}

} // namespace vokarin
