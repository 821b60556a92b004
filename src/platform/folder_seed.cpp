/*
 * Walks a template tree, recreates its folders in the destination and copies in the regular files
 * whose names are still free there. Each copy is written to a scratch name beside its target and
 * then hard-linked, so the target name appears only with complete content. A failed copy ends the
 * run, and files already added stay.
 */
#include "platform/folder_seed.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace vokarin {
namespace {

namespace fs = std::filesystem;

bool fail(const std::error_code& error, const fs::path& path, std::string& failedPath) {
    errno = error.value();
    failedPath = path.string();
    return false;
}

// `source` as `target`, unless `target` exists (then nothing is done).
bool copyIfMissing(const fs::path& source, const fs::path& target, bool& copied,
                   std::string& failedPath) {
    copied = false;
    std::error_code error;
    // symlink_status does not follow links, so even a dangling link counts as present and is kept.
    if (fs::exists(fs::symlink_status(target, error)))
        return true;
    // Placed in the target's own folder because a hard link cannot cross file systems; a.txt
    // copied by process 12 goes through .a.txt.12.partial.
    const fs::path scratch = target.parent_path() / ("." + target.filename().string() + "." +
                                                     std::to_string(::getpid()) + ".partial");
    fs::remove(scratch, error);
    if (!fs::copy_file(source, scratch, fs::copy_options::none, error))
        return fail(error, target, failedPath);
    // link() refuses an existing name: a file made meanwhile is kept.
    const int linked = ::link(scratch.c_str(), target.c_str());
    // Saved at once, because the removal below can overwrite errno.
    const int linkError = errno;
    // Only the scratch name goes; after a successful link the content lives on under the target
    // name.
    fs::remove(scratch, error);
    if (linked != 0 && linkError != EEXIST)
        return fail(std::error_code(linkError, std::generic_category()), target, failedPath);
    copied = linked == 0;
    return true;
}

} // namespace

std::optional<int> addMissingFiles(const std::string& from, const std::string& folder,
                                   std::string& failedPath) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        fail(error, folder, failedPath);
        return std::nullopt;
    }
    int count = 0;
    fs::recursive_directory_iterator it(from, error), end;
    if (error) {
        fail(error, from, failedPath);
        return std::nullopt;
    }
    for (; it != end; it.increment(error)) {
        if (error) {
            fail(error, from, failedPath);
            return std::nullopt;
        }
        // With from as /t, the entry /t/a/b.txt gives a/b.txt, which is then placed under folder.
        const fs::path relative = it->path().lexically_relative(from);
        const fs::path target = fs::path(folder) / relative;
        if (it->is_directory(error)) {
            fs::create_directories(target, error);
            if (error) {
                fail(error, target, failedPath);
                return std::nullopt;
            }
            continue;
        }
        if (!it->is_regular_file(error))
            continue;
        bool copied = false;
        if (!copyIfMissing(it->path(), target, copied, failedPath))
            return std::nullopt;
        count += copied ? 1 : 0;
    }
    return count;
}

} // namespace vokarin
