// VOKARIN.CFG around the test list dialog: read when the dialog opens and
// written back when it closes, whether with OK or Cancel.
//
// A file that exists but does not read is reported (65375) and the dialog
// starts from an empty list; the file is then left as it was unless the list
// was changed, and a changed list replaces it only after the old file has
// been copied to VOKARIN.CFG.bak.
#pragma once

#include "protocol/task_list.h"

#include <string>

namespace vokarin {

class TestListFile {
  public:
    static constexpr const char* kFileName = "VOKARIN.CFG";
    static constexpr const char* kBackupSuffix = ".bak";

    // Reads program folder + VOKARIN.CFG (the folder ends in "/").
    explicit TestListFile(const std::string& programFolder);

    // The list for the dialog to change.
    TestList& list() { return list_; }
    // The file exists but did not read.
    bool unreadable() const { return unreadable_; }
    const std::string& path() const { return path_; }

    // Writes the list back. True when written, or when an unreadable file was
    // deliberately left as it was; false (after its message) when the write
    // failed, the previous file then being as it was.
    bool writeBack();

  private:
    std::string path_;
    TestList list_;
    bool unreadable_ = false;
};

} // namespace vokarin
