// Files replaced whole: the new content is written beside the file under the
// scratch name NAME.partial and renamed into place, so a failed or killed
// write leaves the old file (or none) and never half a file.
//
// The scratch file is always made new (O_CREAT|O_EXCL|O_NOFOLLOW): a link
// planted under its name in a shared folder is never written through. A stale
// one left by a killed save is removed first, unless a save still writes it.
// The new file keeps the mode and group of the file it replaces. A file that
// must not be replaced is refused before anything is written: a read-only
// file, and a file with other hard links (the rename would silently detach
// them).
#pragma once

#include "platform/file.h"

#include <string>

namespace vokarin {

class PartialFile {
  public:
    // Makes the partial file of `target`, open for writing. Throws
    // FileException: AccessDenied for a read-only target (EACCES) or one with
    // other hard links (EMLINK), SharingViolation while another save writes
    // the partial file, the open's own cause otherwise.
    explicit PartialFile(std::string target);
    // Removes the partial file unless it was moved into place.
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;

    // Where to write the new content.
    File& file() { return file_; }
    // For a writer that opens the file by its name: closes it here and
    // returns path(), where the file stays (made new, with the target's mode
    // and group) until commit.
    const std::string& handOver();
    const std::string& target() const { return target_; }
    const std::string& path() const { return path_; }

    // Closes the partial file and renames it into place; throws
    // FileException (the partial file is removed).
    void commit();

  private:
    friend void commitPartialFiles(PartialFile& first, PartialFile& second);

    std::string target_;
    std::string path_;
    File file_;
    bool moved_ = false;
};

// Puts two files in place together (a protocol and its companion): `first`,
// then `second`; when `second` cannot be renamed, `first` gets its old file
// back (or is removed when it had none). Throws FileException.
void commitPartialFiles(PartialFile& first, PartialFile& second);

// Removes the partial file that a killed save of `target` left behind (a link
// or other non-file under its name too); false when a save still writes it
// or it cannot be removed.
bool removeStalePartialFile(const std::string& target) noexcept;

// The whole of `bytes` written as `path` through a partial file; throws
// FileException.
void replaceFileWith(const std::string& path, const void* bytes, size_t count);

} // namespace vokarin
