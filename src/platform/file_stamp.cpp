/*
 * Condenses one stat call, which follows links, into a stamp that can be compared field by field.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace vokarin {

FileStamp fileStampOf(const std::string& path) {
    struct stat st;
    // Any stat failure, not just absence, gives the default stamp.
    if (::stat(path.c_str(), &st) != 0)
        return {};
    return {true, static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
            static_cast<uint64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

} // namespace vokarin
