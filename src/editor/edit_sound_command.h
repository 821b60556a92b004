// `vokarin edit-sound FILE.WPR`: the tone dialog on a tone parameter file, as
// the stimulus page's "Изменить звук..." opens it, or, when the file is
// missing, on a new record as "Добавить новый звук..." does (name Sound1,
// file name FILE's name with .WAV). FILE's folder is the working folder.
#pragma once

#include "editor/sound_stimulus.h"

#include <cstdio>
#include <string>

namespace vokarin {

constexpr int kAuthoringDone = 0;    // accepted, and the files written
constexpr int kAuthoringNotDone = 1; // cancelled, unreadable or not written
constexpr int kAuthoringUsage = 64;

// Runs the dialog (`editor`) on `wprPath` and stores what it accepted
// (asking `confirmReplace` before replacing another sound). Prints the
// absolute paths of the .WAV and .WPR written on `out`, one a line.
int editSoundFile(const std::string& wprPath, ToneEditor& editor,
                  const std::function<bool(const std::string&)>& confirmReplace, std::FILE* out);

} // namespace vokarin
