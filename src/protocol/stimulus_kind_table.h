// What each stimulus kind is: the one place every layer asks about a kind.
//
// A kind is described by three answers, kept as data in one table entry:
//
//   parameter  the third word of its line in a .PRO file (a file name, the
//              impulse code, its text item's index, or none): what the reader
//              reads, the writer writes, the checker renumbers and the
//              editor's list shows;
//   output     what it drives at run time (the display, the sound device, the
//              test-signal lines, or nothing but its log record and sync
//              code): which events the trial schedule plans for it, which
//              correction shifts it, which timing rule checks it and which
//              device the runner opens for it;
//   content    what is loaded, previewed and drawn or played for it (a
//              picture, a rendered text page, a wave with its tone record).
//
// The questions the layers ask are the functions below; they read the entry.
//
// To add a kind: give StimulusKind its next value, raise kStimulusKindCount
// and put the kind's entry at that position in kStimulusKindTable
// (stimulus_kind_table.cpp): its keyword and its three answers. The reader,
// writer, checker, trial schedule, timing check, runner and editor then treat
// it by its answers; a kind whose answers an existing kind has needs nothing
// more. Only a new answer needs new code: a new output its events in the
// trial schedule (runner/trial_schedule.cpp) and what the trial loop does
// with them, a new content its loading and drawing in the runner
// (runner/task_runner.cpp), its preview (editor/stimulus_preview.cpp) and
// `vokarin-tool render` (tool/command_render.cpp). The editor's stimulus page
// makes only the kinds it has a button for.
#pragma once

#include "protocol/protocol.h"

#include <array>
#include <string_view>

namespace vokarin {

// The third word of a stimulus line.
enum class StimulusParameter {
    None,        // no third word read; the (empty) file name is written
    File,        // a file name relative to the working folder
    ImpulseCode, // a number written; not read, the code is 0 after a read
    TextItem,    // the index of the stimulus' own text item
};

// What the stimulus drives at run time.
enum class StimulusOutput {
    None,    // only its LogStimulus and SendCode events
    Display, // drawn into the hidden page and shown by a flip
    Sound,   // played from its onset, alone or in the trial's sound track
    Impulse, // raises the test-signal lines at its onset, lowers them after
};

// What is loaded, previewed and rendered for the stimulus.
enum class StimulusContent {
    None,     // nothing (a Tone's wave file is not played)
    Wave,     // its WAV file, with the tone record (.WPR) it was made from
    Picture,  // its picture file
    TextPage, // its text item rendered into a page
};

struct StimulusKindTraits {
    std::string_view keyword; // in .PRO files; also the prefix of new names
    StimulusParameter parameter;
    StimulusOutput output;
    StimulusContent content;
};

constexpr int kStimulusKindCount = 12;
// Indexed by StimulusKind.
extern const std::array<StimulusKindTraits, kStimulusKindCount> kStimulusKindTable;

// The entry of a kind; a value outside the table gives the entry of value 0.
const StimulusKindTraits& stimulusKindTraits(StimulusKind kind);
inline StimulusContent contentOf(StimulusKind kind) {
    return stimulusKindTraits(kind).content;
}

// Its line holds a file name (read, stored and written).
bool namesFile(StimulusKind kind);
// Its line must have a third word when read.
bool readsParameter(StimulusKind kind);
// Its line's third word is the stimulus' number, not its file name.
bool writesNumber(StimulusKind kind);
// It owns a text item: its number is the item's index and its name the item's.
bool ownsTextItem(StimulusKind kind);

// By output. SetBackground shows what is visual, and nothing else.
bool isVisual(StimulusKind kind);  // StimulusOutput::Display
bool isAudible(StimulusKind kind); // StimulusOutput::Sound
bool isImpulse(StimulusKind kind); // StimulusOutput::Impulse
// StimulusContent::Picture. ShowPicture shows a picture, and nothing else.
bool isPicture(StimulusKind kind);
// Its wave file was made from a tone record (.WPR) kept beside it, which the
// editor edits and renames with the file.
bool hasToneRecord(StimulusKind kind); // StimulusContent::Wave

} // namespace vokarin
