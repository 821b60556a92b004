/*
 * Runs the tone editor on one parameter file and stores the accepted sound. An existing file fills
 * the record first, and a missing one starts a new record. Each early return reports "not done"
 * before anything is printed.
 */
#include "editor/edit_sound_command.h"

#include "editor/stimulus_list.h"
#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "platform/string_table.h"

#include <cstring>
#include <filesystem>

namespace vokarin {

int editSoundFile(const std::string& wprPath, ToneEditor& editor,
                  const std::function<bool(const std::string&)>& confirmReplace, std::FILE* out) {
    const std::filesystem::path path = std::filesystem::absolute(wprPath);
    const std::string folder = path.parent_path().string();
    const std::string fileName = nameFromDisk(path.filename().string());
    ToneParams record{};
    // Stays empty for a new record, so storeToneSound() gets a file name of its own just for a
    // sound that existed before.
    std::string ownFile;
    if (File::exists(path.string())) {
        if (!readToneParams(path.string(), record)) {
            messageSink().show(formatStringId(CannotReadFile, utf8ToCp1251(path.string())),
                               MessageButtons::Ok);
            return kAuthoringNotDone;
        }
        ownFile = withExtension(fileName, ".WAV");
    } else {
        std::strcpy(record.name, "Sound1");
        const std::string wav = withExtension(fileName, ".WAV");
        // Copies one byte less than the field holds at most, so the zero-filled record keeps its
        // closing NUL even when a long name is cut.
        std::memcpy(record.fileName, wav.data(), std::min(wav.size(), sizeof record.fileName - 1));
    }
    std::vector<int16_t> frames;
    if (!editor.edit(record, frames))
        return kAuthoringNotDone;
    const std::optional<StoredSound> stored =
        storeToneSound(SoundFolder{folder, confirmReplace}, record, frames, ownFile);
    // A stored sound whose .WPR was not written counts as not done too.
    if (!stored || !stored->wprWritten)
        return kAuthoringNotDone;
    std::fprintf(out, "%s\n%s\n", stored->wavPath.c_str(), stored->wprPath.c_str());
    std::fflush(out);
    return kAuthoringDone;
}

} // namespace vokarin
