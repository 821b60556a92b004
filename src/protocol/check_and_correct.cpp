/*
 * Repairs a protocol in place and returns flags for what was changed. Duplicate names go first,
 * stimuli before trials, then text items are matched to the stimuli that own them. The order
 * matters: renaming a stimulus finds its text item through the old index, which the last pass
 * overwrites.
 */
#include "protocol/check_and_correct.h"

#include "protocol/protocol_edit.h"
#include "protocol/stimulus_kind_table.h"

#include <unordered_set>

namespace vokarin {
namespace {

// Renames every record whose name equals an earlier record's byte for byte;
// `rename` gives record i its new name. True when any was renamed.
template <typename Records, typename Rename>
bool renameDuplicates(Records& records, Rename rename) {
    bool renamed = false;
    std::unordered_set<std::string> earlier;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!earlier.insert(records[i].name).second) {
            rename(i);
            // The new name is recorded too, so a later record that already bears it is renamed in
            // turn.
            earlier.insert(records[i].name);
            renamed = true;
        }
    }
    return renamed;
}

} // namespace

unsigned checkAndCorrect(Protocol& protocol) {
    unsigned flags = 0;
    if (renameDuplicates(protocol.stimuli, [&](size_t i) {
            Stimulus& s = protocol.stimuli[i];
            s.name = newStimulusName(protocol, s.kind);
            if (textItemOf(protocol, s) != nullptr)
                setTextItemName(protocol.textItems[s.codeOrTextIndex], s.name);
        }))
        flags |= kRenamedStimulus;
    if (renameDuplicates(protocol.trials,
                         [&](size_t i) { protocol.trials[i].name = newTrialName(protocol); }))
        flags |= kRenamedTrial;

    size_t n = 0;
    for (Stimulus& s : protocol.stimuli) {
        if (!ownsTextItem(s.kind))
            continue;
        // The owners take items 0, 1, 2 in stimulus order, whatever index they held. With three
        // owners and two items, the third gets index 2 and a default item.
        s.codeOrTextIndex = static_cast<int32_t>(n);
        if (n >= protocol.textItems.size()) {
            if (protocol.fonts.empty())
                addFont(protocol, defaultTextFont());
            addTextItem(protocol, defaultTextItem(s.name));
            flags |= kCreatedTextItem;
        }
        ++n;
    }
    // Drops items beyond the last owner: two owners and five items leave two. No flag reports
    // this.
    protocol.textItems.resize(n);
    return flags;
}

} // namespace vokarin
