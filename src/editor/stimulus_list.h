// The stimulus page's operations on the protocol: the rows it lists, adding
// stimuli from files and impulses, renaming and deleting, and which of its
// buttons apply to the current stimulus.
//
// Stimulus files live in the test's working folder (program folder + working
// folder + "/"); the protocol keeps their names relative to it, in the
// system code page. A synthesised sound keeps a ".WPR" parameter file of the
// same base name beside its ".WAV".
#pragma once

#include "editor/delete_question.h"
#include "protocol/protocol.h"

#include <string>
#include <string_view>
#include <vector>

namespace vokarin {

constexpr size_t kStimulusNameTyped = 61; // a name typed in place
constexpr size_t kStimulusNameMade = 62;  // a name the page makes

enum StimulusColumn { StimulusNameColumn, StimulusKindColumn, StimulusFileColumn };

// Column text of a row: the name, the kind keyword, and the file name (empty
// for an impulse, "#n" with the text index + 1 for a text stimulus).
std::string stimulusColumnText(const Stimulus& stimulus, int column);

// `path` with the text from the last "." of its file name on replaced by
// `extension` (appended when the file name has no ".").
std::string withExtension(std::string_view path, std::string_view extension);

// The first of base.ext, base1.ext, base2.ext ... that names nothing in
// `folder` (which ends in "/").
std::string freeFileName(const std::string& folder, std::string_view base, std::string_view ext);

// Adds one stimulus per source file that has an extension, in order: the
// file is copied into the working folder under its first free name (a failed
// copy is not reported), its ".WPR" along when there is one. The name is
// made one word of the protocol file: blanks become "_", as does a first ";"
// or quote. The kind is
// Sound for ".WAV" in any letter case, else Image; the name is the next one
// for the kind. Makes the working folder when missing; when that fails
// nothing is added. Returns the number of stimuli added.
int addStimuliFromFiles(Protocol& protocol, const std::string& workingFolderPath,
                        const std::vector<std::string>& sourcePaths);

// Appends an impulse stimulus (code 0) with the next "Impulse" name.
void addImpulse(Protocol& protocol);

// Gives the protocol's text items without a Text stimulus one each, in item
// order (after the text stimuli editor added items). Returns how many.
int addTextStimuli(Protocol& protocol);

// Stores a name typed in place: at most 61 characters, blanks (space, tab,
// comma) as "_"; a text stimulus's text item takes the name too. Returns the
// name stored.
std::string renameStimulus(Protocol& protocol, int index, std::string_view typed);

// What deleting the stimuli at `indexes` takes along: the trials that use
// one of them, and the sequence lines that show one or run such a trial.
DeletionDependents stimulusDependents(const Protocol& protocol, std::vector<int> indexes);

// Deletes the stimuli at `indexes` as if one by one from the last to the
// first (deleteStimulus), in one pass over the protocol.
void deleteStimuli(Protocol& protocol, std::vector<int> indexes);

// The buttons for the stimulus `current` (the only selected one, else the
// focused one, -1 for none) with `selectedCount` rows selected.
struct StimulusButtons {
    bool editSound = false; // a sound with its ".WPR", the only selected row
    bool playSound = false; // a sound whose file exists, the only selected row
    bool remove = false;    // a stimulus is current or selected
};
StimulusButtons stimulusButtons(const Protocol& protocol, int current, int selectedCount,
                                const std::string& workingFolderPath);

} // namespace vokarin
