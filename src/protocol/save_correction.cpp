#include "protocol/save_correction.h"

#include "platform/cp1251.h"
#include "protocol/check_and_correct.h"
#include "protocol/protocol_edit.h"
#include "protocol/vocabulary.h"

#include <map>
#include <unordered_set>

namespace vokarin {
namespace {

// Renames every record whose name is unreadable or equals an earlier one
// without regard to case. The new name is `prefixOf(i)` and the first free
// number from `firstNumber(i)` on (asked once per prefix). `renamed(i)` tells
// record i of its new name. True when any was renamed.
template <typename Records, typename Prefix, typename First, typename Renamed>
bool renameUnreadable(Records& records, Prefix prefixOf, First firstNumber, Renamed renamed) {
    std::unordered_set<std::string> taken;
    for (const auto& r : records)
        taken.insert(upperCp1251(r.name));
    std::unordered_set<std::string> earlier;
    std::map<std::string, int> next; // prefix -> next number to try
    bool any = false;
    for (size_t i = 0; i < records.size(); ++i) {
        if (!unreadableName(records[i].name) && earlier.insert(upperCp1251(records[i].name)).second)
            continue;
        const std::string prefix = prefixOf(i);
        auto counter = next.find(prefix);
        if (counter == next.end())
            counter = next.emplace(prefix, firstNumber(i)).first;
        std::string name;
        do
            name = prefix + std::to_string(counter->second++);
        while (!taken.insert(upperCp1251(name)).second);
        records[i].name = name;
        earlier.insert(upperCp1251(name));
        renamed(i);
        any = true;
    }
    return any;
}

// The number that follows `prefix` in a name the model made.
int numberAfter(const std::string& name, size_t prefix) {
    return std::stoi(name.substr(prefix));
}

} // namespace

bool unreadableName(std::string_view name) {
    return name.empty() || name.front() == ';' || name.front() == '"' ||
           findSectionKeyword(name) >= 0 || findCommandKeyword(name) >= 0;
}

unsigned correctForSaving(Protocol& protocol) {
    unsigned flags = 0;
    auto kindOf = [&](size_t i) {
        return std::string(stimulusKindKeyword(protocol.stimuli[i].kind));
    };
    auto nextOfKind = [&](size_t i) {
        const StimulusKind kind = protocol.stimuli[i].kind;
        return numberAfter(newStimulusName(protocol, kind), kindOf(i).size());
    };
    auto textItemFollows = [&](size_t i) {
        const Stimulus& s = protocol.stimuli[i];
        if (textItemOf(protocol, s) != nullptr)
            setTextItemName(protocol.textItems[s.codeOrTextIndex], s.name);
    };
    if (renameUnreadable(protocol.stimuli, kindOf, nextOfKind, textItemFollows))
        flags |= kRenamedStimulus;
    const std::string trialPrefix = "TR";
    if (renameUnreadable(
            protocol.trials, [&](size_t) { return trialPrefix; },
            [&](size_t) { return numberAfter(newTrialName(protocol), trialPrefix.size()); },
            [](size_t) {}))
        flags |= kRenamedTrial;
    return flags | checkAndCorrect(protocol);
}

} // namespace vokarin
