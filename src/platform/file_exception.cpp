#include "platform/file_exception.h"

#include "platform/cp1251.h"
#include "platform/string_table.h"

#include <cerrno>

namespace vokarin {

// The message is built once here, so what() can return it without allocating. It must use
// fileName_, because the parameter has been moved from. AccessDenied with errno 13 on "a.txt"
// reads "file error 5 (errno 13) on a.txt".
FileException::FileException(FileCause cause, int osError, std::string fileName)
    : cause_(cause), osError_(osError), fileName_(std::move(fileName)) {
    what_ = "file error " + std::to_string(static_cast<int>(cause_)) + " (errno " +
            std::to_string(osError_) + ") on " + fileName_;
}

FileCause FileException::causeFromErrno(int err) {
    switch (err) {
    case 0:
        return FileCause::None;
    case ENOENT:
        return FileCause::FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FileCause::BadPath;
    case EMFILE:
    case ENFILE:
        return FileCause::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileCause::AccessDenied;
    case EBADF:
        return FileCause::InvalidFile;
    case EBUSY:
    // A non-blocking lock request that is refused sets this errno.
    case EWOULDBLOCK:
        return FileCause::SharingViolation;
    case ESPIPE:
    case EINVAL:
        return FileCause::BadSeek;
    case EIO:
        return FileCause::HardIO;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return FileCause::DiskFull;
    // Unlisted errors keep their number in osError(), so the detail is not lost.
    default:
        return FileCause::Generic;
    }
}

void FileException::throwErrno(int err, const std::string& fileName) {
    throw FileException(causeFromErrno(err), err, fileName);
}

std::string fileErrorText(const FileException& e) {
    const char* what = "ошибка ввода-вывода";
    switch (e.cause()) {
    case FileCause::FileNotFound:
        what = "файл не найден";
        break;
    case FileCause::BadPath:
        what = "неверный путь";
        break;
    case FileCause::TooManyOpenFiles:
        what = "слишком много открытых файлов";
        break;
    case FileCause::AccessDenied:
        what = "доступ запрещен";
        break;
    case FileCause::InvalidFile:
        what = "недопустимый файл";
        break;
    case FileCause::BadSeek:
        what = "ошибка позиционирования";
        break;
    case FileCause::SharingViolation:
        what = "файл занят другой программой";
        break;
    case FileCause::LockViolation:
        what = "файл заблокирован";
        break;
    case FileCause::DiskFull:
        what = "диск переполнен";
        break;
    case FileCause::EndOfFile:
        what = "неожиданный конец файла";
        break;
    default:
        break;
    }
    if (e.osError() == EMLINK) // refused rather than detached from its other names
        what = "у файла есть другие жесткие ссылки";
    // The texts are translated and converted here, and so is the file name:
    // names are UTF-8, as the file system has them, and the message is in
    // the system code page. The system's own error text would stay English
    // in every language, so only its number is shown.
    std::string text = formatString(utf8ToCp1251(translateText("Файл %1: %2")),
                                    utf8ToCp1251(e.fileName()), utf8ToCp1251(translateText(what)));
    if (e.osError() != 0)
        text += formatString(utf8ToCp1251(translateText(" (системная ошибка %1)")),
                             std::to_string(e.osError()));
    return text;
}

} // namespace vokarin
