// vokarin-tool check | dump | write: read a protocol as the test list does,
// print its model as JSON, or write it back with the protocol writer.
#include "platform/cp1251.h"
#include "protocol/check_and_correct.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"
#include "protocol/ptl_file.h"
#include "protocol/stimulus_kind_table.h"
#include "runner/machine_schedule.h"
#include "runner/timing_finding_text.h"
#include "tool/screen_refresh_rate.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace vokarin {
namespace {

// Turns a fixed-size character field into a JSON string. strnlen stops at the first NUL or at the
// end of the field, so a field filled to its last byte needs no terminator. Callers pass sizeof,
// which is right only while the field is an array and not a pointer.
std::string fixedText(const char* bytes, size_t size) {
    return jsonString(std::string_view(bytes, strnlen(bytes, size)));
}

std::string stimulusJson(const Stimulus& s) {
    return JsonObject()
        .add("name", jsonString(s.name))
        .add("kind", static_cast<int>(s.kind))
        .add("file", jsonString(s.file))
        .add("code", s.codeOrTextIndex)
        .str();
}

std::string trialJson(const Trial& t) {
    // Only the first slotCount places are in use, so the rest are kept out of the output. The
    // count must not exceed the size of the array, because the range is built from it without a
    // check.
    std::vector<TrialStimulus> slots(t.slots.begin(), t.slots.begin() + t.slotCount);
    return JsonObject()
        .add("name", jsonString(t.name))
        .add("duration", t.duration)
        .add("slots", jsonArray(slots,
                                [](const TrialStimulus& s) {
                                    return JsonObject()
                                        .add("stimulus", s.stimulus)
                                        .add("start", s.start)
                                        .add("duration", s.duration)
                                        .str();
                                }))
        .str();
}

// Reference and label are written as the stored numbers and are not resolved to names; a reader of
// the dump has to match them against the other lists.
std::string commandJson(const Command& c) {
    return JsonObject()
        .add("type", static_cast<int>(c.type))
        .add("reference", c.reference)
        .add("label", c.label)
        .add("interval", c.interval)
        .str();
}

std::string ruleJson(const ResponseRule& r) {
    // As with the slots of a trial, labelCount tells how many places of the array are in use, and
    // it is not checked here.
    std::vector<int16_t> labels(r.labels.begin(), r.labels.begin() + r.labelCount);
    return JsonObject()
        .add("name", jsonString(r.name))
        .add("stimulus", r.stimulusNumber)
        .add("key1", r.firstKey)
        .add("type1", static_cast<int>(r.firstResponse))
        .add("key2", r.secondKey)
        .add("type2", static_cast<int>(r.secondResponse))
        .add("min", r.minLatency)
        .add("max", r.maxLatency)
        .add("labels", jsonArray(labels, [](int16_t l) { return std::to_string(l); }))
        .str();
}

std::string fontJson(const TextFont& f) {
    return JsonObject()
        .add("height", f.height)
        .add("width", f.width)
        .add("escapement", f.escapement)
        .add("orientation", f.orientation)
        .add("weight", f.weight)
        .add("italic", f.italic)
        .add("underline", f.underline)
        .add("strikeOut", f.strikeOut)
        .add("charSet", f.charSet)
        .add("outPrecision", f.outPrecision)
        .add("clipPrecision", f.clipPrecision)
        .add("quality", f.quality)
        .add("pitchAndFamily", f.pitchAndFamily)
        .add("faceName", fixedText(f.faceName, sizeof f.faceName))
        .str();
}

// Writes a text item with all of its kTextLines lines. Unused lines are kept as empty strings, so
// the position in the JSON array is always the line number, counted from 0.
std::string textItemJson(const TextItem& t) {
    std::string lines = "[";
    // The comma goes before every line but the first, which leaves none at the end; two lines a
    // and b give ["a","b"].
    for (int i = 0; i < kTextLines; ++i)
        lines += (i ? "," : "") + fixedText(t.lines[i], sizeof t.lines[i]);
    lines += "]";
    return JsonObject()
        .add("name", fixedText(t.name, sizeof t.name))
        .add("lines", lines)
        .add("left", t.left)
        .add("top", t.top)
        .add("width", t.width)
        .add("height", t.height)
        .add("hAlign", t.hAlign)
        .add("vAlign", t.vAlign)
        .add("colour", t.colour)
        .add("font", t.font)
        .str();
}

// Assembles the whole model from the helpers above, keeping the order of each list, so that
// numbers referring to a place in a list can still be followed in the dump. The textsLoaded value
// tells an empty text list that was loaded from one that was not.
std::string protocolJson(const Protocol& p) {
    return JsonObject()
        .add("name", jsonString(p.name))
        .add("videoMode", p.videoMode)
        .add("placement", static_cast<int>(p.placement))
        .add("borderColour", p.borderColour)
        .add("textsLoaded", p.textsLoaded ? "true" : "false")
        .add("stimuli", jsonArray(p.stimuli, stimulusJson))
        .add("trials", jsonArray(p.trials, trialJson))
        .add("commands", jsonArray(p.commands, commandJson))
        .add("rules", jsonArray(p.rules, ruleJson))
        .add("fonts", jsonArray(p.fonts, fontJson))
        .add("textItems", jsonArray(p.textItems, textItemJson))
        .str();
}

// A protocol that reads is planned as a run on this machine would run it
// (the options change the settings); what cannot be done in time is printed,
// one finding a line, with an exit code of its own.
int runCheck(const std::vector<std::string>& args) {
    if (args.empty())
        throw UsageError("expects FILE.PRO");
    // The machine's own values come first and the options are laid over them, so an option that is
    // not given leaves the machine's value in force. Parsing starts at argument 1, as argument 0
    // is the protocol.
    ScheduleSettings settings = machineScheduleSettings(screenRefreshRate());
    parseScheduleOptions(args, 1, settings);
    Protocol protocol;
    if (!readForTool(protocol, args[0]))
        return kToolFailed;
    // A Text stimulus whose text item its .PTL does not hold shows nothing
    // (without a .PTL no stimulus has texts yet).
    for (const Stimulus& s : protocol.stimuli) {
        // The order of the tests matters: before texts are loaded each lookup would come back
        // empty, and for kinds without a text item codeOrTextIndex is not an index to look up. The
        // first stimulus without its item ends the check, ahead of any planning.
        if (protocol.textsLoaded && ownsTextItem(s.kind) && textItemOf(protocol, s) == nullptr) {
            // The names are held in CP1251 and converted for the terminal. The converted strings
            // are temporaries that last until fprintf returns, so their pointers must not be kept
            // beyond this call.
            std::fprintf(stderr, "text stimulus %s uses text item %d, but %s holds %zu\n",
                         cp1251ToUtf8(s.name).c_str(), s.codeOrTextIndex,
                         ptlPathFor(args[0]).c_str(), protocol.textItems.size());
            return kToolFailed;
        }
    }
    const std::vector<TimingFinding> findings = protocolTimingFindings(protocol, settings);
    if (findings.empty()) {
        std::printf("OK\n");
        return kToolOk;
    }
    // The findings are passed as an argument and not as the format, since names from the protocol
    // may contain a percent sign.
    std::printf("%s", cp1251ToUtf8(timingFindingsText(protocol, findings)).c_str());
    return kToolTimingFindings;
}

// Prints the model as JSON on stdout and nothing else there, so the output can be fed to another
// program.
int runDump(const std::vector<std::string>& args) {
    expectArguments(args, 1, "FILE.PRO");
    Protocol protocol;
    if (!readForTool(protocol, args[0]))
        return kToolFailed;
    std::printf("%s\n", protocolJson(protocol).c_str());
    return kToolOk;
}

int runWrite(const std::vector<std::string>& args) {
    // The option is recognised only as the third argument. Without it exactly two are expected, so
    // a misspelt option is counted as one argument too many.
    const bool correct = args.size() == 3 && args[2] == "--correct";
    expectArguments(args, correct ? 3 : 2, "IN.PRO OUT.PRO");
    Protocol protocol;
    if (!readForTool(protocol, args[0]))
        return kToolFailed;
    if (correct)
        std::printf("corrected %u\n", checkAndCorrect(protocol));
    // The correction above changes only the model in memory; this call is what puts it on disk.
    // The corrected count has been printed by then, so the exit code and not that line tells
    // whether the file was written.
    if (!writeProtocol(protocol, args[1])) {
        std::fprintf(stderr, "cannot write %s\n", args[1].c_str());
        return kToolFailed;
    }
    return kToolOk;
}

// The two texts are joined at compile time as neighbouring literals, which requires
// VOKARIN_SCHEDULE_OPTIONS to be a string literal macro.
const ToolCommandRegistration checkCommand({"check", "FILE.PRO " VOKARIN_SCHEDULE_OPTIONS,
                                            runCheck});
const ToolCommandRegistration dumpCommand({"dump", "FILE.PRO", runDump});
const ToolCommandRegistration writeCommand({"write", "IN.PRO OUT.PRO [--correct]", runWrite});

} // namespace
} // namespace vokarin
