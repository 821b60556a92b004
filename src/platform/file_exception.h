// File exceptions thrown by the platform file classes. The cause numbers are
// kept as the Windows system stored and showed them, so messages and tests
// can name them.
#pragma once

#include <exception>
#include <string>

namespace vokarin {

// Why a file operation failed. Values are shown to users and kept stable.
enum class FileCause : int {
    None = 0,
    Generic = 1,
    FileNotFound = 2,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFile = 6,
    RemoveCurrentDir = 7,
    DirectoryFull = 8,
    BadSeek = 9,
    HardIO = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
};

class FileException : public std::exception {
  public:
    FileException(FileCause cause, int osError, std::string fileName);

    // The cause that an errno value stands for (ENOENT -> FileNotFound, ...).
    static FileCause causeFromErrno(int err);
    // Throws a FileException for errno `err` on `fileName`.
    [[noreturn]] static void throwErrno(int err, const std::string& fileName);

    FileCause cause() const { return cause_; }
    int osError() const { return osError_; }
    const std::string& fileName() const { return fileName_; }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    FileCause cause_;
    int osError_;
    std::string fileName_;
    std::string what_;
};

// The user-facing text for a file exception (Windows-1251), used by every
// message sink: the file name, what went wrong and the system error number.
std::string fileErrorText(const FileException& e);

} // namespace vokarin
