/*
 * Reads the test list when constructed and writes it back on request. The flag unreadable_ links
 * the two steps: it makes writeBack copy a file that could not be read aside before overwriting
 * it.
 */
#include "app/test_list_file.h"

#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/message_capture.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "platform/string_table.h"

#include <filesystem>
#include <system_error>

namespace vokarin {
namespace {

void showCannotOpen(const std::string& path) {
    messageSink().show(formatStringId(CannotOpenFile, utf8ToCp1251(path)), MessageButtons::Ok);
}

} // namespace

TestListFile::TestListFile(const std::string& programFolder)
    : path_(resolvePath(programFolder + kFileName)) {
    // A missing file is no error: there is no message, and a later write needs no backup.
    if (!list_.read(path_) && File::exists(path_)) {
        unreadable_ = true;
        messageSink().show(formatStringId(CannotReadFile, utf8ToCp1251(path_)), MessageButtons::Ok);
    }
}

bool TestListFile::writeBack() {
    if (unreadable_) {
        // With nothing in the list the unreadable file stays untouched, and that counts as
        // success.
        if (list_.count() == 0)
            return true;
        const std::string backup = path_ + kBackupSuffix;
        std::error_code error;
        std::filesystem::copy_file(path_, backup, std::filesystem::copy_options::overwrite_existing,
                                   error);
        // Without a backup the file is not overwritten. The flag stays set, so the next call tries
        // the copy again.
        if (error) {
            showCannotOpen(backup);
            return false;
        }
        unreadable_ = false;
    }
    std::string shown;
    bool written = false;
    {
        // The write reports a file error itself but fails silently on a file
        // it cannot create; one message either way.
        ScopedMessageCapture capture;
        written = list_.write(path_);
        shown = capture.text();
    }
    // From here on the capture has ended, so the messages below reach the user.
    if (written)
        return true;
    if (shown.empty())
        showCannotOpen(path_);
    else
        messageSink().show(shown, MessageButtons::Ok);
    return false;
}

} // namespace vokarin
