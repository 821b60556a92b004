/*
 * Edits the protocol's lists while keeping the indexes between them valid. Records refer to each
 * other by position, so a deletion first removes what refers to the record, then lowers the
 * references behind it, and erases the record last. Deleting a stimulus builds on the deletion of
 * trials and text items. New names come from one shared search for the largest number in use, and
 * text items and fonts are handled as raw fixed-size records.
 */
#include "protocol/protocol_edit.h"

#include "platform/cp1251.h"
#include "protocol/stimulus_kind_table.h"
#include "protocol/token_scanner.h"
#include "protocol/vocabulary.h"

#include <algorithm>
#include <cstring>

namespace vokarin {

// Leaves the event log as it is; clearProtocol empties that as well.
void resetProtocol(Protocol& protocol) {
    protocol.name.clear();
    protocol.protocolFile.clear();
    protocol.workingFolder.clear();
    protocol.videoMode = 0;
    protocol.borderColour = 15;
    protocol.placement = ImagePlacement::LeftTop;
    protocol.stimuli.clear();
    protocol.trials.clear();
    protocol.rules.clear();
    protocol.commands.clear();
    protocol.fonts.clear();
    protocol.textItems.clear();
    protocol.textsLoaded = false;
    protocol.error = ProtocolError{};
    protocol.errorPath.clear();
}

void clearProtocol(Protocol& protocol) {
    for (Stimulus& s : protocol.stimuli)
        s.loadedData.reset();
    protocol.stimuli = {};
    protocol.trials = {};
    protocol.rules = {};
    protocol.commands = {};
    protocol.fonts = {};
    protocol.textItems = {};
    protocol.eventLog.clear();
    resetProtocol(protocol);
}

namespace {

template <typename Records> int findByName(const Records& records, std::string_view name) {
    for (size_t i = 0; i < records.size(); ++i)
        if (equalsNoCase(records[i].name, name))
            return static_cast<int>(i);
    return -1;
}

// `prefix` + (N + 1), N the largest number after `prefix` at the start of
// one of `names` (prefix compared with letter case), 0 when none has it.
template <typename Names> std::string nextName(std::string_view prefix, const Names& names) {
    // With prefix "TR" and the names TR1, TR7 and tr9 the result is TR8: tr9 differs in case and
    // is passed over.
    int32_t largest = 0;
    for (std::string_view name : names) {
        if (name.size() >= prefix.size() && name.substr(0, prefix.size()) == prefix)
            largest = std::max(largest, TokenScanner::toNumber(name.substr(prefix.size())));
    }
    // The sum is formed in 64 bits, as a largest number of 2147483647 would overflow an int32_t.
    return cutTo(std::string(prefix) + std::to_string(int64_t{largest} + 1), kIdentifierMax);
}

template <typename Records> std::vector<std::string_view> namesOf(const Records& records) {
    std::vector<std::string_view> names;
    names.reserve(records.size());
    for (const auto& r : records)
        names.push_back(r.name);
    return names;
}

// Returns copies, as the names sit in fixed arrays. Callers keep the vector in a local variable,
// since the views they hand to nextName point into it.
std::vector<std::string> textItemNames(const Protocol& protocol) {
    std::vector<std::string> names;
    for (const TextItem& item : protocol.textItems)
        names.push_back(textItemName(item));
    return names;
}

} // namespace

std::string cutTo(std::string_view text, size_t max) {
    return std::string(text.substr(0, std::min(text.size(), max)));
}

int findStimulus(const Protocol& protocol, std::string_view name) {
    return findByName(protocol.stimuli, name);
}

int findTrial(const Protocol& protocol, std::string_view name) {
    return findByName(protocol.trials, name);
}

std::string newStimulusName(const Protocol& protocol, StimulusKind kind) {
    const char* prefix = stimulusKindKeyword(kind);
    // Names for Text stimuli are numbered by the text items, not by the stimuli.
    if (ownsTextItem(kind)) {
        std::vector<std::string> names = textItemNames(protocol);
        return nextName(prefix, std::vector<std::string_view>(names.begin(), names.end()));
    }
    return nextName(prefix, namesOf(protocol.stimuli));
}

std::string newTrialName(const Protocol& protocol) {
    return nextName("TR", namesOf(protocol.trials));
}

std::string newTextItemName(const Protocol& protocol) {
    std::vector<std::string> names = textItemNames(protocol);
    return nextName("Text", std::vector<std::string_view>(names.begin(), names.end()));
}

TextFont defaultTextFont() {
    // Zeroing the whole struct also fixes the bytes behind the face name, which addFont compares
    // too.
    TextFont font{};
    font.height = -64;
    font.weight = 400;
    font.outPrecision = 3;
    font.clipPrecision = 2;
    font.quality = 1;
    font.pitchAndFamily = 0x12;
    std::strcpy(font.faceName, "Times New Roman");
    return font;
}

TextItem defaultTextItem(std::string_view name) {
    TextItem item{};
    setTextItemName(item, name);
    item.width = 100;
    item.height = 100;
    item.hAlign = 2;
    item.vAlign = 2;
    item.font = 0;
    return item;
}

std::string textItemName(const TextItem& item) {
    // The length is bounded because a name that fills all 64 bytes has no NUL at its end.
    return std::string(item.name, strnlen(item.name, sizeof item.name));
}

void setTextItemName(TextItem& item, std::string_view name) {
    // Clearing first removes the rest of a longer old name. At most 63 bytes are copied, so the
    // last byte stays NUL.
    std::memset(item.name, 0, sizeof item.name);
    std::memcpy(item.name, name.data(), std::min(name.size(), sizeof item.name - 1));
}

// The pointer leads into the textItems vector and is valid until that list changes.
const TextItem* textItemOf(const Protocol& protocol, const Stimulus& stimulus) {
    int32_t index = stimulus.codeOrTextIndex;
    if (!ownsTextItem(stimulus.kind) || index < 0 ||
        static_cast<size_t>(index) >= protocol.textItems.size())
        return nullptr;
    return &protocol.textItems[index];
}

int addFont(Protocol& protocol, const TextFont& font) {
    // Compares raw bytes, so two fonts with the same face name still differ if the bytes after its
    // NUL do.
    for (size_t i = 0; i < protocol.fonts.size(); ++i)
        if (std::memcmp(&protocol.fonts[i], &font, sizeof font) == 0)
            return static_cast<int>(i);
    protocol.fonts.push_back(font);
    return static_cast<int>(protocol.fonts.size() - 1);
}

int addTextItem(Protocol& protocol, const TextItem& item) {
    protocol.textItems.push_back(item);
    return static_cast<int>(protocol.textItems.size() - 1);
}

void insertCommand(Protocol& protocol, int index, const Command& command) {
    auto& commands = protocol.commands;
    if (index < 0 || index >= static_cast<int>(commands.size()))
        commands.push_back(command);
    else
        commands.insert(commands.begin() + index, command);
}

void deleteCommand(Protocol& protocol, int index) {
    if (index >= 0 && index < static_cast<int>(protocol.commands.size()))
        protocol.commands.erase(protocol.commands.begin() + index);
}

namespace {

bool refersToStimulus(const Command& c) {
    return c.type == CommandType::ShowPicture || c.type == CommandType::SetBackground;
}

bool usesStimulus(const Trial& trial, int stimulus) {
    // The second bound keeps the loop inside the array even if slotCount is above 8.
    for (int s = 0; s < trial.slotCount && s < kMaxTrialSlots; ++s)
        if (trial.slots[s].stimulus == stimulus)
            return true;
    return false;
}

} // namespace

void deleteStimulus(Protocol& protocol, int index) {
    if (index < 0 || index >= static_cast<int>(protocol.stimuli.size()))
        return;
    auto& commands = protocol.commands;
    // Commands that show the stimulus must go before the shift below; otherwise a reference to
    // index + 1 would become index and be taken for one of them.
    std::erase_if(commands,
                  [&](const Command& c) { return refersToStimulus(c) && c.reference == index; });
    for (Command& c : commands)
        if (refersToStimulus(c) && c.reference > index)
            --c.reference;

    // Runs backwards because deleteTrial moves later trials down by one; going forwards would skip
    // the trial after a deleted one.
    for (int t = static_cast<int>(protocol.trials.size()) - 1; t >= 0; --t)
        if (usesStimulus(protocol.trials[t], index))
            deleteTrial(protocol, t);

    // No trial left uses the deleted stimulus. Unused slots are visited too, but hold 0 by default
    // and so stay unchanged.
    for (Trial& trial : protocol.trials)
        for (TrialStimulus& slot : trial.slots)
            if (slot.stimulus > index)
                --slot.stimulus;

    if (ownsTextItem(protocol.stimuli[index].kind)) {
        deleteTextItem(protocol, protocol.stimuli[index].codeOrTextIndex);
        // Relies on text indexes rising in stimulus order, as checkAndCorrect leaves them: of the
        // indexes 0, 1, 2, deleting the first Text stimulus leaves 0, 1.
        for (size_t s = index + 1; s < protocol.stimuli.size(); ++s)
            if (ownsTextItem(protocol.stimuli[s].kind))
                --protocol.stimuli[s].codeOrTextIndex;
    }
    // Comes last, since the steps above still read the stimulus's kind and text index.
    protocol.stimuli.erase(protocol.stimuli.begin() + index);
}

// With commands running trials 0, 1, 2 and 1, deleting trial 1 leaves two commands, with
// references 0 and 1.
void deleteTrial(Protocol& protocol, int index) {
    if (index < 0 || index >= static_cast<int>(protocol.trials.size()))
        return;
    auto& commands = protocol.commands;
    std::erase_if(commands, [&](const Command& c) {
        return c.type == CommandType::Trial && c.reference == index;
    });
    for (Command& c : commands)
        if (c.type == CommandType::Trial && c.reference > index)
            --c.reference;
    protocol.trials.erase(protocol.trials.begin() + index);
}

// Adjusts no stimulus: whoever calls this must lower the later text indexes, as deleteStimulus
// does.
void deleteTextItem(Protocol& protocol, int index) {
    if (index >= 0 && index < static_cast<int>(protocol.textItems.size()))
        protocol.textItems.erase(protocol.textItems.begin() + index);
}

void allocateEventLog(Protocol& protocol) {
    // The room follows from the command count at this moment, so the sequence must be complete: 10
    // commands give 240 records, and further ones are dropped.
    protocol.eventLog.allocate(protocol.commands.size());
}

} // namespace vokarin
