/*
 * Loads the test list on construction and saves it on writeBack, keeping a backup of a file that
 * could not be read. The unreadable_ flag links the two steps. Failures to read, back up or write
 * are reported through the current message sink.
 */
#include "session/task_list_file.h"

#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "platform/string_table.h"

#include <filesystem>
#include <system_error>

namespace vokarin {
namespace {

// Passes every message on and counts them, for as long as it lives.
class CountingMessages final : public MessageSink {
  public:
    // The sink found here is held by reference and put back by the destructor, so it must outlive
    // this object, and nested sinks must end in reverse order.
    CountingMessages() : next_(messageSink()) { setMessageSink(this); }
    ~CountingMessages() override { setMessageSink(&next_); }
    CountingMessages(const CountingMessages&) = delete;
    CountingMessages& operator=(const CountingMessages&) = delete;

    MessageAnswer show(const std::string& text, MessageButtons buttons) override {
        ++count_;
        return next_.show(text, buttons);
    }
    void showFileError(const FileException& e) override {
        ++count_;
        next_.showFileError(e);
    }
    int count() const { return count_; }

  private:
    MessageSink& next_;
    int count_ = 0;
};

void showCannotOpen(const std::string& path) {
    messageSink().show(formatStringId(CannotOpenFile, utf8ToCp1251(path)), MessageButtons::Ok);
}

} // namespace

TestListFile::TestListFile(const std::string& programFolder)
    : path_(resolvePath(programFolder + kFileName)) {
    // A missing file is not reported; the flag is set only for one that exists but does not read.
    if (!list_.read(path_) && File::exists(path_)) {
        unreadable_ = true;
        messageSink().show(formatStringId(CannotReadFile, utf8ToCp1251(path_)), MessageButtons::Ok);
    }
}

bool TestListFile::writeBack() {
    if (unreadable_) {
        // An empty list here is taken as unchanged, so the old file stays.
        if (list_.count() == 0)
            return true;
        const std::string backup = path_ + kBackupSuffix;
        std::error_code error;
        std::filesystem::copy_file(path_, backup, std::filesystem::copy_options::overwrite_existing,
                                   error);
        if (error) {
            showCannotOpen(backup);
            return false;
        }
        // Cleared once the copy exists, so a later call does not overwrite the backup with the new
        // list.
        unreadable_ = false;
    }
    // The write reports a file error itself but fails silently on a file it
    // cannot create; one message either way.
    CountingMessages messages;
    if (list_.write(path_))
        return true;
    // A count of 0 means that the write failed without a message, so one is shown here.
    if (messages.count() == 0)
        showCannotOpen(path_);
    return false;
}

} // namespace vokarin
