/*
 * Turns a run's scores into a record of fixed text fields and stores it, first in the database,
 * then in a recovery table if that fails. Both tables go through appendAndClose, where the record
 * number 0 means failure. Messages raised on the way are captured and end up as texts in StoredRun
 * instead of on the screen.
 */
#include "database/store_run.h"

#include "database/run_base.h"
#include "platform/file.h"
#include "platform/message_capture.h"
#include "platform/message_sink.h"
#include "platform/user_data_folder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace vokarin {
namespace {

// A member of 10 bytes holds the first 9 characters of the formatted value.
template <class... Args> void formatInto(char (&member)[10], const char* format, Args... args) {
    // snprintf ends the text within the member whatever its length, so a longer value loses its
    // tail, not its terminator.
    std::snprintf(member, sizeof member, format, args...);
}

// Without targets the fixed text avoids a division by zero and has the width "%7.1f" gives. 3
// omissions of 40 targets are 7.5, stored as "    7.5".
void percentInto(char (&member)[10], int32_t count, int32_t targets) {
    if (targets < 1)
        formatInto(member, "%s", "    0.0");
    else
        formatInto(member, "%7.1f", 100.0 * count / targets);
}

// A variance a hair below zero from rounding has the deviation 0.
double deviation(double variance) {
    return std::sqrt(std::max(0.0, variance));
}

} // namespace

RunRecord makeRunRecord(const RunHeader& header, const std::vector<ScoreRecord>& scores) {
    // The zeroed record gives unused blocks their empty texts and each name its final zero: the
    // strncpy below fills at most all bytes but the last.
    RunRecord r{};
    r.header = header;
    size_t count = std::min(scores.size(), static_cast<size_t>(kConditionBlocks));
    for (size_t i = 0; i < count; ++i) {
        const ScoreRecord& s = scores[i];
        ConditionBlock& b = r.conditions[i];
        std::strncpy(b.name, s.name.c_str(), sizeof b.name - 1);
        formatInto(b.targets, "%4d", s.targets);
        percentInto(b.omissions, s.omissions, s.targets);
        percentInto(b.errors, s.errors, s.targets);
        formatInto(b.rt1, "%7.0f", s.rt1);
        formatInto(b.rt1Deviation, "%7.0f", deviation(s.rt1Variance));
        formatInto(b.rt2, "%7.0f", s.rt2);
        formatInto(b.rt2Deviation, "%7.0f", deviation(s.rt2Variance));
    }
    return r;
}

bool shouldStoreRun(int resultCode, size_t scoreCount,
                    const std::function<bool()>& keepStoppedRun) {
    // Tested first, so the operator is not asked about a stopped run without scores.
    if (scoreCount == 0)
        return false;
    if (resultCode == 0)
        return true;
    return resultCode == 1 && keepStoppedRun();
}

std::string recoveryTablePath(const std::string& folder) {
    return folder + "RECOVERY.DBF";
}

namespace {

// Appends `record` to the open table and closes it: its number, or 0 after
// the file error's message.
int32_t appendAndClose(CRunBase& base, const RunRecord& record) {
    try {
        const int32_t n = base.AppendRun(record);
        // Closing belongs to the try: the number counts only once the close has succeeded too.
        base.Close();
        return n;
    } catch (const FileException& e) {
        base.Abort();
        messageSink().showFileError(e);
        return 0;
    }
}

void keepInRecovery(const RunRecord& record, StoredRun& out) {
    std::optional<std::string> folder = makeUserDataFolder();
    if (!folder) {
        // Saved at once, since the calls below may change errno.
        const int error = errno;
        out.recoveryPath = recoveryTablePath(userDataFolder());
        out.recoveryFailure = fileErrorText(
            FileException(FileException::causeFromErrno(error), error, userDataFolder()));
        return;
    }
    out.recoveryPath = recoveryTablePath(*folder);
    // Lives to the end of the function, so it holds the message of a failed open or create as well
    // as of a failed append.
    ScopedMessageCapture capture;
    CRunBase recovery("");
    const bool open = File::exists(out.recoveryPath) ? recovery.OpenRunTable(out.recoveryPath)
                                                     : recovery.CreateRunTable(out.recoveryPath);
    if (open)
        out.recoveryRecord = appendAndClose(recovery, record);
    if (!out.recovered())
        out.recoveryFailure = capture.text();
}

} // namespace

StoredRun storeRun(const std::string& settingsPath, const RunRecord& record) {
    StoredRun out;
    {
        // Declared before the table object, so it also outlasts that object's destructor. The
        // block ends both before keepInRecovery starts a capture of its own.
        ScopedMessageCapture capture;
        CRunBase base(settingsPath);
        if (base.OpenBase())
            out.record = appendAndClose(base, record);
        out.databasePath = base.DatabasePath();
        if (!out.stored())
            out.failure = capture.text();
    }
    if (!out.stored())
        keepInRecovery(record, out);
    return out;
}

} // namespace vokarin
