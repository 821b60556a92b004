/*
 * Keeps a sound stimulus, its WAV file and its WPR tone record in step. addNewSound() and
 * editSound() both let the ToneEditor fill a record and frames, pass them to storeToneSound(), and
 * change the protocol only after the files were stored. soundRecord() loads the record that an
 * edit starts from. The record's names are fixed-size char arrays, which field() and setField()
 * convert to and from strings.
 */
#include "editor/sound_stimulus.h"

#include "editor/stimulus_list.h"

#include "devices/sound_device.h"
#include "devices/wav_file.h"
#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/partial_file.h"
#include "platform/path_resolve.h"
#include "protocol/protocol_edit.h"
#include "protocol/stimulus_kind_table.h"
#include "protocol/token_scanner.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vokarin {
namespace {

// One less than the array, leaving room for the closing zero.
constexpr size_t kToneNameMax = sizeof(ToneParams::name) - 1;
constexpr size_t kStimulusNameMax = 62;

// Stops at the first zero or at the array's end, so a field filled to its last byte is still read
// within bounds.
std::string field(const char* text, size_t size) {
    return std::string(text, strnlen(text, size));
}

// Clears the whole array first, so no bytes of a longer old value remain and the text always ends
// in a zero. With a size of 16 at most 15 characters are kept; size must not be 0.
void setField(char* text, size_t size, std::string_view value) {
    std::memset(text, 0, size);
    std::memcpy(text, value.data(), std::min(value.size(), size - 1));
}

// The entry of `folder` that `name` (Windows-1251) names on disk, in any
// spelling, or "".
std::string existingEntry(const std::string& folder, const std::string& name) {
    const std::filesystem::path path = resolveName(folder + "/", name);
    std::error_code error;
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as an
    // existing name.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error)))
        return {};
    return path.filename().string();
}

// Writes a file beside `path` with `write` (given the partial file's name)
// and renames it into place; 0, or the system error of the step that failed.
template <class Write> int writeBeside(const std::string& path, Write write) {
    try {
        PartialFile partial(path);
        // Cleared so that a failing write cannot report an error left over from an earlier call.
        // If the write sets none, EIO stands in, because 0 would mean success.
        errno = 0;
        if (!write(partial.handOver()))
            return errno != 0 ? errno : EIO;
        // Reached only after a complete write, so a failed one never replaces the file at `path`.
        partial.commit();
        return 0;
    } catch (const FileException& e) {
        return e.osError() != 0 ? e.osError() : EIO;
    }
}

void showWriteError(const std::string& path, int error) {
    messageSink().showFileError(FileException(FileException::causeFromErrno(error), error, path));
}

// A stimulus name not used by another stimulus than `self`: `wanted`, or the
// next "Sound" name when another stimulus has it already.
std::string freeSoundName(const Protocol& protocol, const std::string& wanted, int self) {
    // A sound being edited may keep its own name: found == self is not a clash. A new sound passes
    // -1, which matches no stimulus.
    const int found = findStimulus(protocol, wanted);
    if (found < 0 || found == self)
        return wanted;
    return newStimulusName(protocol, StimulusKind::Sound);
}

} // namespace

// Returns nothing when the name is unusable, the folder cannot be had, replacing is declined or
// the WAV cannot be written. A failed WPR does not undo the sound; it only leaves wprWritten
// false.
std::optional<StoredSound> storeToneSound(const SoundFolder& folder, ToneParams& record,
                                          const std::vector<int16_t>& frames,
                                          const std::string& ownFile) {
    // The names are normalised in the caller's record, so the WPR file and the stimulus made from
    // the record afterwards carry the same text.
    setField(record.name, sizeof record.name,
             TokenScanner::asWord(field(record.name, sizeof record.name)));
    const std::string fileName =
        TokenScanner::asWord(field(record.fileName, sizeof record.fileName));
    setField(record.fileName, sizeof record.fileName, fileName);
    if (toneFileNameProblem(fileName) != ToneFileNameProblem::None)
        return std::nullopt;
    std::error_code error;
    std::filesystem::create_directories(folder.path, error);
    // The folder is tested instead of the result of creating it, because create_directories()
    // returns false for a folder that is already there.
    if (!std::filesystem::is_directory(folder.path, error))
        return std::nullopt;

    const std::string wavName = withExtension(fileName, ".WAV");
    const std::string wprName = withExtension(fileName, ".WPR");
    // Looked up before writing, while the entries on disk still show what was there earlier.
    const std::string oldWav = existingEntry(folder.path, wavName);
    const std::string oldWpr = existingEntry(folder.path, wprName);
    // Saving an edited sound under its own name needs no question. The comparison ignores case, so
    // "beep.wav" and "BEEP.WAV" are the same sound.
    const bool own = !ownFile.empty() && equalsNoCase(withExtension(ownFile, ".WAV"), wavName);
    const std::string taken = !oldWav.empty() ? oldWav : oldWpr;
    // Without a confirmReplace function the answer counts as no. The question names the WAV if
    // there is one, else the WPR.
    if (!own && !taken.empty() &&
        !(folder.confirmReplace && folder.confirmReplace(folder.path + "/" + taken)))
        return std::nullopt;

    const std::string wavOnDisk = diskName(wavName);
    const std::string wprOnDisk = diskName(wprName);
    StoredSound stored{folder.path + "/" + wavOnDisk, folder.path + "/" + wprOnDisk, false};
    // The frames are written as raw bytes, hence the size in bytes: 1000 samples give 2000.
    const int wavError = writeBeside(stored.wavPath, [&](const std::string& partial) {
        return writeWaveFile(partial, deviceFormat(),
                             reinterpret_cast<const uint8_t*>(frames.data()),
                             frames.size() * sizeof(int16_t)) == WavCode::Ok;
    });
    if (wavError != 0) {
        showWriteError(stored.wavPath, wavError);
        return std::nullopt;
    }
    // Comes after the WAV, so no tone record is written for a sound that could not be saved.
    stored.wprWritten = writeBeside(stored.wprPath, [&](const std::string& partial) {
                            return writeToneParams(partial, record);
                        }) == 0;
    // The same names in another letter case or code page would otherwise
    // stay beside ours.
    for (const std::string& old : {oldWav, oldWpr})
        if (!old.empty() && old != wavOnDisk && old != wprOnDisk)
            File::removeIfExists(folder.path + "/" + old);
    return stored;
}

// Only the name is filled in; every other field starts at zero.
ToneParams newToneRecord(const Protocol& protocol) {
    ToneParams record{};
    setField(record.name, sizeof record.name,
             cutTo(newStimulusName(protocol, StimulusKind::Sound), kToneNameMax));
    return record;
}

// Appends the stimulus and returns its index. The protocol is untouched when the editor is
// cancelled or storing fails.
std::optional<int> addNewSound(Protocol& protocol, const SoundFolder& folder, ToneEditor& editor) {
    ToneParams record = newToneRecord(protocol);
    const std::string defaultName = field(record.name, sizeof record.name);
    std::vector<int16_t> frames;
    if (!editor.edit(record, frames))
        return std::nullopt;
    // A name cleared in the editor gets the proposed one back, so the new stimulus is not
    // nameless.
    if (record.name[0] == '\0')
        setField(record.name, sizeof record.name, defaultName);
    if (!storeToneSound(folder, record, frames, {}))
        return std::nullopt;
    Stimulus stimulus;
    stimulus.name = freeSoundName(
        protocol, cutTo(field(record.name, sizeof record.name), kStimulusNameMax), -1);
    stimulus.kind = StimulusKind::Sound;
    // Taken from the record after storing, which may have changed the file name typed in the
    // editor.
    stimulus.file = withExtension(field(record.fileName, sizeof record.fileName), ".WAV");
    protocol.stimuli.push_back(std::move(stimulus));
    return static_cast<int>(protocol.stimuli.size()) - 1;
}

// Gives nothing for an index out of range, a kind without a tone record, or a WPR file that cannot
// be read.
std::optional<ToneParams> soundRecord(const Protocol& protocol, int index,
                                      const std::string& folder) {
    if (index < 0 || static_cast<size_t>(index) >= protocol.stimuli.size())
        return std::nullopt;
    const Stimulus& stimulus = protocol.stimuli[static_cast<size_t>(index)];
    if (!hasToneRecord(stimulus.kind))
        return std::nullopt;
    ToneParams record{};
    if (!readToneParams(resolveName(folder + "/", withExtension(stimulus.file, ".WPR")), record))
        return std::nullopt;
    return record;
}

// Returns true only when the sound was stored. Stimuli without a readable record end here before
// the editor opens.
bool editSound(Protocol& protocol, int index, const SoundFolder& folder, ToneEditor& editor) {
    std::optional<ToneParams> record = soundRecord(protocol, index, folder.path);
    if (!record)
        return false;
    std::vector<int16_t> frames;
    if (!editor.edit(*record, frames))
        return false;
    Stimulus& stimulus = protocol.stimuli[static_cast<size_t>(index)];
    // The stimulus's present file is passed as the sound's own, which lets it be overwritten
    // without a question; a different file name still asks.
    if (!storeToneSound(folder, *record, frames, toSlashes(stimulus.file)))
        return false;
    const std::string name = field(record->name, sizeof record->name);
    // An emptied name leaves the stimulus's old name in place.
    if (!name.empty())
        stimulus.name = freeSoundName(protocol, cutTo(name, kStimulusNameMax), index);
    stimulus.file = withExtension(field(record->fileName, sizeof record->fileName), ".WAV");
    return true;
}

} // namespace vokarin
