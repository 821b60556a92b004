/*
 * Turns a Protocol into the text of a protocol file and writes it to disk. protocolText appends
 * the sections to one string in a fixed order: task name, stimuli, trials, sequence, response
 * rules. Trials and commands refer to other records by index in memory but by name in the file, so
 * the section writers look the names up as they go. writeProtocol puts that text in a new file and
 * then writes the companion.
 */
#include "protocol/protocol_writer.h"

#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "protocol/ptl_file.h"
#include "protocol/stimulus_kind_table.h"
#include "protocol/vocabulary.h"

namespace vokarin {
namespace {

// The name of record `index`, empty when the index is out of range.
template <typename Records> const std::string& nameAt(const Records& records, int32_t index) {
    // Static because the function returns a reference, which must outlive the call. The sign is
    // tested before the cast, since -1 as size_t would be a huge number.
    static const std::string kNone;
    return index >= 0 && static_cast<size_t>(index) < records.size() ? records[index].name : kNone;
}

const char* keyName(int32_t code) {
    // A code that the key table does not know gives a negative index and is written as the keyword
    // of entry 0.
    int index = keyIndexOfCode(code);
    return kKeyNameTable[index < 0 ? 0 : index].keyword;
}

// Puts a space before every word, so a line that already starts with one space gets an indent of
// two. The views may point at temporaries such as a std::to_string result; these live until the
// end of the calling statement, so the words must not be kept.
void appendWords(std::string& out, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words) {
        out += ' ';
        out += w;
    }
}

void writeStimuli(std::string& out, const Protocol& p) {
    out += "StimuliList\n";
    for (const Stimulus& s : p.stimuli) {
        out += ' ';
        // The kind decides the third word: an Impulse with code 5 ends in "5", a Text ends in its
        // text item index, and all other kinds end in the file field, even those that take no
        // parameter.
        appendWords(out, {stimulusKindKeyword(s.kind), s.name,
                          writesNumber(s.kind) ? std::to_string(s.codeOrTextIndex) : s.file});
        out += '\n';
    }
    out += "EndStimuli\n\n";
}

void writeTrials(std::string& out, const Protocol& p) {
    for (const Trial& t : p.trials) {
        out += "Trial";
        appendWords(out, {t.name, std::to_string(t.duration)});
        out += '\n';
        // The second bound keeps the loop inside the slots array if slotCount is larger than the
        // array.
        for (int i = 0; i < t.slotCount && i < kMaxTrialSlots; ++i) {
            const TrialStimulus& slot = t.slots[i];
            out += ' ';
            appendWords(out, {nameAt(p.stimuli, slot.stimulus), std::to_string(slot.start),
                              std::to_string(slot.duration)});
            out += '\n';
        }
        out += "EndTrial\n\n";
    }
}

void writeSequence(std::string& out, const Protocol& p) {
    out += "PsyTest";
    appendWords(out, {videoModeKeyword(p.videoMode), placementKeyword(p.placement),
                      std::to_string(p.borderColour)});
    out += '\n';
    for (const Command& c : p.commands) {
        out += ' ';
        switch (c.type) {
        case CommandType::Trial:
            // A trial command has no keyword: its line starts with the trial's name, as in "  TR1
            // 1000 2" for interval 1000 and label 2. A trial named like a command keyword would
            // therefore be misread, which is why correctForSaving renames it.
            appendWords(out, {nameAt(p.trials, c.reference), std::to_string(c.interval),
                              std::to_string(c.label)});
            break;
        case CommandType::ShowPicture:
        case CommandType::SetBackground:
            appendWords(out, {commandKeyword(c.type), nameAt(p.stimuli, c.reference)});
            break;
        case CommandType::Wait:
            appendWords(out, {commandKeyword(c.type), std::to_string(c.interval)});
            break;
        case CommandType::Pause:
            appendWords(out, {commandKeyword(c.type)});
            break;
        }
        out += '\n';
    }
    out += "EndTest\n\n";
}

void writeRules(std::string& out, const Protocol& p) {
    out += "ResponseProcessing\n";
    for (const ResponseRule& r : p.rules) {
        out += "  \"" + r.name + "\"";
        // The target stimulus is written as its stored number, not looked up as a name as in the
        // trials and the sequence.
        appendWords(out, {std::to_string(r.stimulusNumber), std::to_string(r.minLatency),
                          std::to_string(r.maxLatency), keyName(r.firstKey),
                          responseTypeKeyword(r.firstResponse), keyName(r.secondKey),
                          responseTypeKeyword(r.secondResponse)});
        // The labels come last because their number varies; nothing in the line announces how many
        // follow.
        for (int i = 0; i < r.labelCount && i < kMaxRuleLabels; ++i)
            appendWords(out, {std::to_string(r.labels[i])});
        out += '\n';
    }
    out += "EndProcessing\n";
}

} // namespace

std::string protocolText(const Protocol& protocol) {
    std::string out = "TaskName \"" + protocol.name + "\"\n\n";
    writeStimuli(out, protocol);
    writeTrials(out, protocol);
    writeSequence(out, protocol);
    writeRules(out, protocol);
    return out;
}

bool writeProtocol(const Protocol& protocol, const std::string& path) {
    std::string target = resolvePath(path);
    File::removeIfExists(target);
    StdioFile file;
    if (!file.open(target, File::Write | File::Create | File::ShareExclusive))
        return false;
    try {
        file.writeString(protocolText(protocol));
        file.close();
    } catch (const FileException& e) {
        file.abort();
        File::removeIfExists(target);
        messageSink().showFileError(e);
        return false;
    }
    // The companion's path is derived from the path as given and resolved separately, because its
    // letter case on disk may differ from that of the protocol file.
    writePtlFile(protocol, resolvePath(ptlPathFor(path)));
    return true;
}

} // namespace vokarin
