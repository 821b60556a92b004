/*
 * Renames a completed partial file over its target in one step; when writing or the rename failed,
 * it removes the partial file and returns false.
 */
#include "platform/partial_file.h"

namespace vokarin {

std::filesystem::path partialPathOf(const std::filesystem::path& path) {
    std::filesystem::path partial = path;
    partial += ".partial";
    return partial;
}

bool finishPartialFile(const std::filesystem::path& path, bool written) {
    const std::filesystem::path partial = partialPathOf(path);
    std::error_code error;
    if (written) {
        std::filesystem::rename(partial, path, error);
        if (!error) {
            return true;
        }
    }
    std::filesystem::remove(partial, error);
    return false;
}

} // namespace vokarin
