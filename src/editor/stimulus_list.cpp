/*
 * Carries out the stimulus page's edits on a Protocol, whose records refer to stimuli, trials and
 * text items by position. Adding only appends, while deleting has to follow the positions through
 * the whole protocol. For that a Removal is built from the stimuli to go, trialsUsing yields the
 * trials for a second one, and commandGoes applies both to the sequence. stimulusDependents and
 * deleteStimuli share these steps, so the counts agree with what a deletion takes along. No state
 * is kept between calls, and only addStimuliFromFiles writes to the disk.
 */
#include "editor/stimulus_list.h"

#include "platform/cp1251.h"
#include "platform/path_resolve.h"
#include "protocol/protocol_edit.h"
#include "protocol/stimulus_kind_table.h"
#include "protocol/token_scanner.h"
#include "protocol/vocabulary.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace vokarin {
namespace {

// With an error code exists does not throw; a path that cannot be examined yields false and so
// counts as not taken.
bool nameTaken(const std::string& folder, std::string_view name) {
    std::error_code error;
    return fs::exists(resolveName(folder, name), error);
}

bool isShowing(const Command& c) {
    return c.type == CommandType::ShowPicture || c.type == CommandType::SetBackground;
}

// Counts of deleted positions below each index, for renumbering in one pass.
class Removal {
  public:
    // Positions outside the list are ignored and a repeated one is marked once, so the counts stay
    // right for unsorted input.
    Removal(size_t size, const std::vector<int>& removed) : removed_(size, 0), below_(size + 1, 0) {
        for (int i : removed)
            if (i >= 0 && static_cast<size_t>(i) < size)
                removed_[i] = 1;
        for (size_t i = 0; i < size; ++i)
            below_[i + 1] = below_[i] + removed_[i];
    }
    bool removed(int i) const {
        return i >= 0 && static_cast<size_t>(i) < removed_.size() && removed_[i];
    }
    // The index after the removal of a kept index (others unchanged when
    // out of range below; above the end they shift by every removal).
    int renumbered(int i) const {
        if (i < 0)
            return i;
        const size_t at = std::min(static_cast<size_t>(i), removed_.size());
        return i - below_[at];
    }
    // Closes the gaps in one pass and keeps the order of the rest. The list must not be longer
    // than the size this Removal was built with, since removed_ is read without a range check.
    template <typename T> void eraseFrom(std::vector<T>& records) const {
        size_t kept = 0;
        for (size_t i = 0; i < records.size(); ++i)
            if (!removed_[i]) {
                // Until the first gap a record is already in its place, and the test keeps it from
                // being moved onto itself.
                if (kept != i)
                    records[kept] = std::move(records[i]);
                ++kept;
            }
        records.resize(kept);
    }

  private:
    std::vector<char> removed_;
    // One entry longer than the list, the last being the total. For five records with 1 and 3
    // removed it holds 0, 0, 1, 1, 2, 2, so index 4 becomes 4 - 2 = 2.
    std::vector<int> below_;
};

// `indexes` sorted, without repeats and without those outside the stimuli.
void keepStimulusIndexes(const Protocol& protocol, std::vector<int>& indexes) {
    // unique drops only neighbouring repeats, so the sort has to come first; deleteStimuli also
    // relies on the ascending order.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    std::erase_if(
        indexes, [&](int i) { return i < 0 || static_cast<size_t>(i) >= protocol.stimuli.size(); });
}

// The trials that use a removed stimulus (ascending).
std::vector<int> trialsUsing(const Protocol& protocol, const Removal& stimuli) {
    std::vector<int> trialIndexes;
    for (size_t t = 0; t < protocol.trials.size(); ++t) {
        const Trial& trial = protocol.trials[t];
        for (int s = 0; s < trial.slotCount && s < kMaxTrialSlots; ++s)
            if (stimuli.removed(trial.slots[s].stimulus)) {
                trialIndexes.push_back(static_cast<int>(t));
                // One hit is enough: a trial that uses removed stimuli in several slots is listed,
                // and counted, once.
                break;
            }
    }
    return trialIndexes;
}

// A sequence line that goes with the removed stimuli and trials: it shows a
// removed stimulus or runs a removed trial.
bool commandGoes(const Command& c, const Removal& stimuli, const Removal& trials) {
    // References are compared as they were before the removal, so this must run before any command
    // is renumbered.
    return (isShowing(c) && stimuli.removed(c.reference)) ||
           (c.type == CommandType::Trial && trials.removed(c.reference));
}

// Erasing position after position of a list, each position counted in the
// list as it is by then: which of the original records go. A Fenwick tree of
// the records still there finds the p-th one.
std::vector<int> positionsErased(size_t size, const std::vector<int>& positions) {
    std::vector<int> tree(size + 1, 0);
    auto add = [&](size_t i, int delta) {
        // The lowest set bit of i is the step to the next node that covers this position; the tree
        // counts from 1, hence the ++i.
        for (++i; i <= size; i += i & (~i + 1))
            tree[i] += delta;
    };
    for (size_t i = 0; i < size; ++i)
        add(i, 1);
    // The largest power of two within size, where the descent below starts.
    int step = 1;
    while (static_cast<size_t>(step) * 2 <= size)
        step *= 2;
    std::vector<int> erased;
    int alive = static_cast<int>(size);
    for (int p : positions) {
        // A position past the records still there erases nothing, and the positions after it are
        // still handled.
        if (p < 0 || p >= alive)
            continue;
        // The smallest original index with p + 1 records alive up to it.
        size_t at = 0;
        int remaining = p + 1;
        // Skips a block when it holds fewer records than are still wanted. For size 4 and
        // positions 1, 1, the first pass skips one record and erases original 1; the second finds
        // a single record left in the first two, skips both and erases original 2.
        for (int s = step; s > 0; s /= 2)
            if (at + s <= size && tree[at + s] < remaining) {
                at += s;
                remaining -= tree[at];
            }
        add(at, -1);
        erased.push_back(static_cast<int>(at));
        --alive;
    }
    return erased;
}

} // namespace

std::string stimulusColumnText(const Stimulus& stimulus, int column) {
    switch (column) {
    case StimulusNameColumn:
        return stimulus.name;
    case StimulusKindColumn:
        return stimulusKindKeyword(stimulus.kind);
    case StimulusFileColumn:
        switch (stimulusKindTraits(stimulus.kind).parameter) {
        case StimulusParameter::ImpulseCode:
            return {};
        case StimulusParameter::TextItem:
            return "#" + std::to_string(stimulus.codeOrTextIndex + 1);
        default:
            return stimulus.file;
        }
    default:
        return {};
    }
}

// A dot counts only after the last slash or backslash: "a.b/tone" with ".WPR" gives
// "a.b/tone.WPR", and "a/tone.wav" gives "a/tone.WPR".
std::string withExtension(std::string_view path, std::string_view extension) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    std::string out(path);
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash))
        out.resize(dot);
    out += extension;
    return out;
}

// With tone.WAV and tone1.WAV present the result is tone2.WAV. The name is only looked up, not
// reserved, so the caller has to create the file before asking for another.
std::string freeFileName(const std::string& folder, std::string_view base, std::string_view ext) {
    std::string name = std::string(base) + std::string(ext);
    for (int n = 1; nameTaken(folder, name); ++n)
        name = std::string(base) + std::to_string(n) + std::string(ext);
    return name;
}

int addStimuliFromFiles(Protocol& protocol, const std::string& workingFolderPath,
                        const std::vector<std::string>& sourcePaths) {
    std::error_code error;
    fs::create_directories(workingFolderPath, error);
    // Asking for the directory itself covers both a folder that was there before and one just
    // made.
    if (!fs::is_directory(workingFolderPath, error))
        return 0;
    protocol.stimuli.reserve(protocol.stimuli.size() + sourcePaths.size());
    int added = 0;
    for (const std::string& source : sourcePaths) {
        const std::string name =
            TokenScanner::asWord(nameFromDisk(fs::path(source).filename().string()));
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            continue;
        const std::string ext = name.substr(dot);
        const std::string target = freeFileName(workingFolderPath, name.substr(0, dot), ext);
        fs::copy_file(source, resolveName(workingFolderPath, target), fs::copy_options::none,
                      error);
        Stimulus stimulus;
        stimulus.kind = equalsNoCase(ext, ".WAV") ? StimulusKind::Sound : StimulusKind::Image;
        // The name is made while the earlier files' stimuli are already in the protocol, so each
        // turn of the loop sees the names given before it.
        stimulus.name = cutTo(newStimulusName(protocol, stimulus.kind), kStimulusNameMade);
        stimulus.file = target;
        protocol.stimuli.push_back(std::move(stimulus));
        ++added;
        // The record is sought beside the source under the source's name but stored under the
        // target's. If tone.wav had to become tone1.wav, its record becomes tone1.WPR, where
        // stimulusButtons looks for it.
        const std::string wpr = resolvePath(withExtension(source, ".WPR"));
        if (fs::exists(wpr, error))
            fs::copy_file(wpr, resolveName(workingFolderPath, withExtension(target, ".WPR")),
                          fs::copy_options::overwrite_existing, error);
    }
    return added;
}

void addImpulse(Protocol& protocol) {
    Stimulus stimulus;
    stimulus.kind = StimulusKind::Impulse;
    stimulus.name = cutTo(newStimulusName(protocol, StimulusKind::Impulse), kStimulusNameMade);
    stimulus.codeOrTextIndex = 0;
    protocol.stimuli.push_back(std::move(stimulus));
}

int addTextStimuli(Protocol& protocol) {
    // The count of text stimuli serves as the index of the first item without one, which holds
    // while the stimuli own the leading items. With 2 text stimuli and 5 items, items 2, 3 and 4
    // get a stimulus and 3 is returned.
    const auto texts = std::count_if(protocol.stimuli.begin(), protocol.stimuli.end(),
                                     [](const Stimulus& s) { return ownsTextItem(s.kind); });
    // Signed, so that fewer items than text stimuli give a negative difference, which is returned
    // as 0.
    const auto items = static_cast<std::ptrdiff_t>(protocol.textItems.size());
    for (auto i = texts; i < items; ++i) {
        Stimulus stimulus;
        stimulus.kind = StimulusKind::Text;
        stimulus.name = textItemName(protocol.textItems[i]);
        stimulus.codeOrTextIndex = static_cast<int32_t>(i);
        protocol.stimuli.push_back(std::move(stimulus));
    }
    return static_cast<int>(std::max<std::ptrdiff_t>(items - texts, 0));
}

std::string renameStimulus(Protocol& protocol, int index, std::string_view typed) {
    if (index < 0 || static_cast<size_t>(index) >= protocol.stimuli.size())
        return {};
    std::string name = cutTo(typed, kStimulusNameTyped);
    // Each character is replaced by one other, so the length cut above still holds: "low, left"
    // becomes "low__left". An index out of range has already returned an empty name with nothing
    // changed.
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t' || c == ','; }, '_');
    Stimulus& stimulus = protocol.stimuli[index];
    stimulus.name = name;
    if (textItemOf(protocol, stimulus) != nullptr)
        setTextItemName(protocol.textItems[stimulus.codeOrTextIndex], name);
    return name;
}

DeletionDependents stimulusDependents(const Protocol& protocol, std::vector<int> indexes) {
    keepStimulusIndexes(protocol, indexes);
    const Removal stimuli(protocol.stimuli.size(), indexes);
    const std::vector<int> trialIndexes = trialsUsing(protocol, stimuli);
    const Removal trials(protocol.trials.size(), trialIndexes);
    DeletionDependents dependents;
    dependents.trials = static_cast<int>(trialIndexes.size());
    dependents.sequenceLines = static_cast<int>(
        std::count_if(protocol.commands.begin(), protocol.commands.end(),
                      [&](const Command& c) { return commandGoes(c, stimuli, trials); }));
    return dependents;
}

// The order matters. Commands are dropped while their references are still the old ones, and the
// stimuli are erased last because the text item steps read them at their old positions.
void deleteStimuli(Protocol& protocol, std::vector<int> indexes) {
    keepStimulusIndexes(protocol, indexes);
    if (indexes.empty())
        return;
    const Removal stimuli(protocol.stimuli.size(), indexes);
    const Removal trials(protocol.trials.size(), trialsUsing(protocol, stimuli));
    std::erase_if(protocol.commands,
                  [&](const Command& c) { return commandGoes(c, stimuli, trials); });
    for (Command& c : protocol.commands) {
        if (isShowing(c))
            c.reference = stimuli.renumbered(c.reference);
        else if (c.type == CommandType::Trial)
            c.reference = trials.renumbered(c.reference);
    }
    trials.eraseFrom(protocol.trials);
    // Slots of the remaining trials can no longer name a removed stimulus; a negative entry passes
    // through renumbered unchanged.
    for (Trial& trial : protocol.trials)
        for (TrialStimulus& slot : trial.slots)
            slot.stimulus = stimuli.renumbered(slot.stimulus);

    // Text items: each deleted text stimulus, last first, erased its item
    // by the index it had; later text stimuli moved down by one each time.
    std::vector<int> itemPositions;
    for (auto i = indexes.rbegin(); i != indexes.rend(); ++i)
        if (ownsTextItem(protocol.stimuli[*i].kind))
            itemPositions.push_back(protocol.stimuli[*i].codeOrTextIndex);
    if (!itemPositions.empty()) {
        // The positions are turned into original indexes first, because Removal marks records of
        // the untouched list.
        const Removal items(protocol.textItems.size(),
                            positionsErased(protocol.textItems.size(), itemPositions));
        items.eraseFrom(protocol.textItems);
        int textsBefore = 0;
        // Walks the old list and counts the deleted text stimuli passed so far. If stimuli 0, 1
        // and 2 own items 0, 1 and 2 and stimulus 1 goes, stimulus 2 moves from item 2 to item 1.
        for (size_t s = 0; s < protocol.stimuli.size(); ++s) {
            Stimulus& stimulus = protocol.stimuli[s];
            if (!ownsTextItem(stimulus.kind))
                continue;
            if (stimuli.removed(static_cast<int>(s)))
                ++textsBefore;
            else
                stimulus.codeOrTextIndex -= textsBefore;
        }
    }
    stimuli.eraseFrom(protocol.stimuli);
}

StimulusButtons stimulusButtons(const Protocol& protocol, int current, int selectedCount,
                                const std::string& workingFolderPath) {
    StimulusButtons buttons;
    const bool hasCurrent = current >= 0 && static_cast<size_t>(current) < protocol.stimuli.size();
    // Set before the early returns, since deleting also works on several rows or without a current
    // one; the sound buttons stay false on those paths.
    buttons.remove = hasCurrent || selectedCount > 0;
    if (!hasCurrent)
        return buttons;
    const Stimulus& stimulus = protocol.stimuli[current];
    if (!hasToneRecord(stimulus.kind) || selectedCount != 1)
        return buttons;
    buttons.playSound = nameTaken(workingFolderPath, stimulus.file);
    buttons.editSound = nameTaken(workingFolderPath, withExtension(stimulus.file, ".WPR"));
    return buttons;
}

} // namespace vokarin
