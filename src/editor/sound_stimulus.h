// The stimulus page's sound operations, without the page: a new synthesized
// sound, and a synthesized sound edited again. Each runs the tone dialog on a
// tone parameter record and stores what it accepted as two files in the
// test's working folder, the sound (.WAV) and its record (.WPR), then points
// the protocol's stimulus at them.
//
// A sound never destroys another: a file name that is empty or has a folder
// part is refused; blanks and commas in the stimulus and file names become
// "_" (names are single tokens in the protocol file); a file of the new name
// (letter case ignored) that is not this stimulus's own is replaced only
// when the caller confirms. Both files are written beside their place and
// renamed into it, so a failed write keeps whatever was there.
#pragma once

#include "authoring/tone_editor.h"
#include "authoring/tone_params.h"
#include "protocol/protocol.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vokarin {

// Where and how the files are stored.
struct SoundFolder {
    std::string path; // the test's working folder
    // Asked before a file (path given) that is not the stimulus's own is
    // replaced; true replaces it. Without it nothing is replaced.
    std::function<bool(const std::string& path)> confirmReplace;
};

struct StoredSound {
    std::string wavPath;
    std::string wprPath;
    bool wprWritten = false;
};

// Stores the accepted record and frames: tidies the names, checks the file
// name, asks before replacing a file other than `ownFile` (the stimulus's
// current sound file, "" for none), writes the .WAV (a failure shows the file
// error through the message sink) and the .WPR. Nothing when the name is
// refused, the replacement is declined or the .WAV is not written.
std::optional<StoredSound> storeToneSound(const SoundFolder& folder, ToneParams& record,
                                          const std::vector<int16_t>& frames,
                                          const std::string& ownFile);

// The record for a new sound: zero but the protocol's next "Sound" name.
ToneParams newToneRecord(const Protocol& protocol);

// Add new sound: the dialog on a new record; when accepted and stored,
// appends a Sound stimulus. Returns the stimulus's index, or nothing.
std::optional<int> addNewSound(Protocol& protocol, const SoundFolder& folder, ToneEditor& editor);

// The record of Sound stimulus `index`, read from its .WPR file; nothing for
// another kind or a record that does not read.
std::optional<ToneParams> soundRecord(const Protocol& protocol, int index,
                                      const std::string& folder);

// Edit sound: the dialog on the stimulus's record; when accepted and stored,
// the stimulus takes the record's name (unless empty) and its sound file.
// True when the protocol changed.
bool editSound(Protocol& protocol, int index, const SoundFolder& folder, ToneEditor& editor);

} // namespace vokarin
