/*
 * Moves a saved test's files to their UTF-8 names from the outside in: the folder is settled
 * first, because the later renames look inside it.
 */
#include "editor/task_file_names.h"

#include "editor/stimulus_list.h"
#include "platform/path_resolve.h"
#include "protocol/ptl_file.h"
#include "protocol/stimulus_kind_table.h"

#include <filesystem>

namespace vokarin {

std::string renameTestFilesToUtf8(const std::string& programFolder, const Protocol& protocol,
                                  const std::string& protocolPath) {
    namespace fs = std::filesystem;
    const fs::path path(protocolPath);
    std::string folder = path.parent_path().string();
    // The folder is renamed only if the protocol lies directly in the test's own working folder; a
    // protocol saved elsewhere leaves its folder's name alone.
    if (!programFolder.empty() && !protocol.workingFolder.empty() &&
        folder == resolveName(programFolder, protocol.workingFolder))
        folder = renameToDiskName(programFolder, protocol.workingFolder);
    folder += '/';

    // Decoded from its disk bytes first, as the renames take the program's form of a name.
    const std::string file = nameFromDisk(path.filename().string());
    const std::string renamed = renameToDiskName(folder, file);
    renameToDiskName(folder, ptlPathFor(file));
    for (const Stimulus& stimulus : protocol.stimuli) {
        if (stimulus.file.empty())
            continue;
        renameToDiskName(folder, stimulus.file);
        if (hasToneRecord(stimulus.kind))
            renameToDiskName(folder, withExtension(stimulus.file, ".WPR"));
    }
    return renamed;
}

} // namespace vokarin
