// Operations on the protocol model that keep its cross-references consistent:
// reset and clear, lookups by name, new unique names, fonts and text items,
// the test sequence, deletion of stimuli, trials and text items, and the
// event log of a run.
#pragma once

#include "protocol/protocol.h"

#include <string>
#include <string_view>

namespace vokarin {

// Empty lists, empty name, file and folder, video mode 0, border colour 15,
// placement LeftTop, no error, texts not loaded.
void resetProtocol(Protocol& protocol);
// Frees the stimuli's loaded data, every list and the event log, then resets.
void clearProtocol(Protocol& protocol);

// Index of the first record whose name equals `name` without regard to
// letter case, or -1.
int findStimulus(const Protocol& protocol, std::string_view name);
int findTrial(const Protocol& protocol, std::string_view name);

// A name not yet taken: the kind's keyword followed by N + 1, N being the
// largest number after that keyword at the start of a stimulus name (letter
// case counts; for Text the text item names are scanned). At most 63 bytes.
std::string newStimulusName(const Protocol& protocol, StimulusKind kind);
// "TR" + (N + 1) over the trial names.
std::string newTrialName(const Protocol& protocol);
// "Text" + (N + 1) over the text item names.
std::string newTextItemName(const Protocol& protocol);

// The font created when a text item needs one and none exists.
TextFont defaultTextFont();
// A text item as check and correct creates it: all zero but the name, a
// 100 % x 100 % area, centred both ways, font 0.
TextItem defaultTextItem(std::string_view name);
// A text item's name (its NUL-terminated first 64 bytes).
std::string textItemName(const TextItem& item);
void setTextItemName(TextItem& item, std::string_view name);

// The text item of a Text stimulus; nullptr for other kinds and for a text
// index that is negative or not below the number of text items.
const TextItem* textItemOf(const Protocol& protocol, const Stimulus& stimulus);

// Index of a font equal in all 60 bytes, else appends it and returns the new
// index.
int addFont(Protocol& protocol, const TextFont& font);
int addTextItem(Protocol& protocol, const TextItem& item);

// Inserts at `index`; an index at or past the end (or negative) appends.
void insertCommand(Protocol& protocol, int index, const Command& command);
// An index outside the sequence changes nothing.
void deleteCommand(Protocol& protocol, int index);

// Deletes stimulus `index`: its ShowPicture and SetBackground commands go
// and later references shift down; every trial that uses it is deleted (last
// first); later slot references shift down; a Text stimulus takes its text
// item along and later Text stimuli's indexes shift down. Out of range: no
// change.
void deleteStimulus(Protocol& protocol, int index);
// Deletes trial `index` with every command that runs it; later references
// shift down. Out of range: no change.
void deleteTrial(Protocol& protocol, int index);
// Out of range: no change.
void deleteTextItem(Protocol& protocol, int index);

// Empties the run's event log and makes room for 24 records per command.
void allocateEventLog(Protocol& protocol);

// `text` cut to at most `max` bytes.
std::string cutTo(std::string_view text, size_t max);

} // namespace vokarin
