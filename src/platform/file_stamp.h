// What a file on disk is, taken when it is read and compared before it is
// replaced, so that a save notices a change someone else saved meanwhile.
#pragma once

#include <cstdint>
#include <string>

namespace vokarin {

struct FileStamp {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0; // a save by rename makes a new file
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file's stamp now; exists false when there is none.
FileStamp fileStampOf(const std::string& path);

} // namespace vokarin
