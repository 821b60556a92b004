/*
 * Turns the log of a run and its protocol into a BIDS events table, and builds the JSON text that
 * describes its columns. Stimulus records are matched to the logged timings by trial and entry to
 * get their time in microseconds; responses use the record's own milliseconds. Onsets count from
 * an origin chosen by bidsOrigin: the first code sent, else the first start code, else the first
 * record. The JSON names that origin, so it must be given the value bidsOrigin returns for the
 * same log.
 */
#include "runner/bids_events.h"

#include "platform/cp1251.h"
#include "runner/trial_schedule.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace vokarin {
namespace {

constexpr const char* kNa = "n/a";

std::string seconds(int64_t us) {
    char text[32];
    // Six decimals keep whole microseconds: 1234567 gives 1.234567.
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(us) / 1e6);
    return text;
}

// A protocol text as a TSV field: UTF-8, no tabs or line ends, n/a for none.
std::string field(const std::string& cp1251) {
    if (cp1251.empty())
        return kNa;
    std::string text = cp1251ToUtf8(cp1251);
    // Replacing after the conversion cannot damage a letter, because the bytes of a multi-byte
    // UTF-8 character are all 0x80 or above.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
    return text;
}

// The trial commands in the order run: trial counter n ran the n-th.
std::vector<const Command*> trialCommands(const Protocol& protocol) {
    // The pointers lead into protocol.commands, so they hold only while the protocol is left
    // unchanged. Other commands are not counted: in Trial, Wait, Trial the last one is trial 1.
    std::vector<const Command*> out;
    for (const Command& command : protocol.commands)
        if (command.type == CommandType::Trial)
            out.push_back(&command);
    return out;
}

const TrialStimulus* slotOf(const Protocol& protocol, const Command* command, int entry) {
    if (!command || command->reference < 0 ||
        static_cast<size_t>(command->reference) >= protocol.trials.size())
        return nullptr;
    // The entry number of a record counts within the used slots of the trial.
    const auto slots = usedSlots(protocol.trials[static_cast<size_t>(command->reference)]);
    return entry >= 0 && static_cast<size_t>(entry) < slots.size()
               ? &slots[static_cast<size_t>(entry)]
               : nullptr;
}

} // namespace

BidsOrigin bidsOrigin(const RunLog& log) {
    const auto any = [&](TrialEventKind kind) {
        return std::any_of(log.timings.begin(), log.timings.end(),
                           [&](const LoggedTiming& t) { return t.kind == kind; });
    };
    // One code sent anywhere in the run decides for FirstCode, even when start codes were logged
    // as well.
    return any(TrialEventKind::SendCode)    ? BidsOrigin::FirstCode
           : any(TrialEventKind::StartCode) ? BidsOrigin::FirstStartCode
                                            : BidsOrigin::FirstRecord;
}

std::string bidsEventsTsv(const RunLog& log, const Protocol& protocol) {
    // (trial, entry) -> µs, the code sent for it, and when it was logged
    std::map<std::pair<int32_t, int32_t>, int64_t> codeSent, logged;
    std::optional<int64_t> origin;
    // FirstRecord also ends up with StartCode here. That does no harm: the log then holds no such
    // timing, origin stays empty through the loop and is taken from the first record below.
    const TrialEventKind originKind = bidsOrigin(log) == BidsOrigin::FirstCode
                                          ? TrialEventKind::SendCode
                                          : TrialEventKind::StartCode;
    for (const LoggedTiming& t : log.timings) {
        // emplace keeps the first timing if a trial and entry occur twice.
        if (t.kind == TrialEventKind::SendCode)
            codeSent.emplace(std::pair{t.trial, t.entry}, t.doneUs);
        if (t.kind == TrialEventKind::LogStimulus)
            logged.emplace(std::pair{t.trial, t.entry}, t.doneUs);
        // Taking the minimum means the timings need not be in order of time.
        if (t.kind == originKind)
            origin = std::min(origin.value_or(t.doneUs), t.doneUs);
    }
    // When a record happened: a stimulus when its code was sent, else when it
    // was logged.
    const auto happened = [&](const EventRecord& r) {
        if (r.kind == 0) {
            if (auto sent = codeSent.find({r.trial, r.entry}); sent != codeSent.end())
                return sent->second;
            if (auto when = logged.find({r.trial, r.entry}); when != logged.end())
                return when->second;
        }
        // Milliseconds to microseconds, widened first because a 32-bit product would overflow
        // after about 36 minutes. The result is compared with the timings' doneUs, so both must
        // count from the same zero.
        return int64_t{r.time} * 1000;
    };
    // After this the origin can be empty only when there are no records, and then the loop that
    // reads it does not run.
    if (!origin && !log.records.empty())
        origin = happened(log.records.front());

    std::string out =
        "onset\tduration\ttrial_type\tvalue\tstim_file\tresponse_time\tresponse_code\n";
    std::optional<int64_t> lastStimulus;
    const std::vector<const Command*> trials = trialCommands(protocol);
    for (const EventRecord& r : log.records) {
        // An event before the origin gets a negative onset, such as a key pressed ahead of the
        // first code.
        const int64_t at = happened(r);
        if (r.kind == 0) {
            const Command* command = r.trial >= 0 && static_cast<size_t>(r.trial) < trials.size()
                                         ? trials[static_cast<size_t>(r.trial)]
                                         : nullptr;
            const TrialStimulus* slot = slotOf(protocol, command, r.entry);
            const Stimulus* stimulus =
                slot && slot->stimulus >= 0 &&
                        static_cast<size_t>(slot->stimulus) < protocol.stimuli.size()
                    ? &protocol.stimuli[static_cast<size_t>(slot->stimulus)]
                    : nullptr;
            // The slot's duration is in milliseconds, so 500 is written as 0.500000; zero or less
            // gives n/a. A stimulus with an empty file name gets n/a through field().
            out += seconds(at - *origin) + "\t" +
                   (slot && slot->duration > 0 ? seconds(int64_t{slot->duration} * 1000) : kNa) +
                   "\t" +
                   (command ? field(protocol.trials[static_cast<size_t>(command->reference)].name)
                            : kNa) +
                   "\t" + std::to_string(r.code) + "\t" + (stimulus ? field(stimulus->file) : kNa) +
                   "\tn/a\tn/a\n";
            // Follows the order of the records, so a response is measured from the nearest
            // stimulus record above it. A stimulus at 2000000 and a response logged at 2350 ms
            // give 0.350000. Records of kinds other than 0 and 1 write no row and leave this
            // alone.
            lastStimulus = at;
        } else if (r.kind == 1) {
            out += seconds(at - *origin) + "\tn/a\tresponse\tn/a\tn/a\t" +
                   (lastStimulus ? seconds(at - *lastStimulus) : kNa) + "\t" +
                   std::to_string(r.code) + "\n";
        }
    }
    return out;
}

std::string bidsEventsJson(const std::string& protocolName, BidsOrigin origin) {
    std::string name;
    for (char c : cp1251ToUtf8(protocolName)) {
        // JSON needs a backslash before these two characters, and the character itself is added
        // after it below.
        if (c == '"' || c == '\\')
            name += '\\';
        // JSON strings may not hold raw control characters, so they are dropped. The cast keeps
        // UTF-8 bytes from 0x80 up, which would be negative as signed chars.
        if (static_cast<unsigned char>(c) >= 0x20)
            name += c;
    }
    // These texts go into the JSON without escaping, so they must stay free of quotes and
    // backslashes. The raw strings below need their J delimiter because the last description
    // contains a bracket followed by a quote, which would end a plain raw string.
    const char* from = origin == BidsOrigin::FirstCode
                           ? "the run's first synchronisation code (the recording's first marker)"
                       : origin == BidsOrigin::FirstStartCode
                           ? "the recording program's first trial start (slave mode: the "
                             "recording's first marker)"
                           : "the run's first logged event (the run sent no synchronisation "
                             "codes)";
    // clang-format off
    return R"J({
  "onset": {"Description": "Time of the event from )J" + std::string(from) + R"J(", "Units": "s"},
  "duration": {"Description": "How long the stimulus was presented, as the protocol gives it; n/a for responses and stimuli without a duration", "Units": "s"},
  "trial_type": {"Description": "The name of the trial in the protocol )J" + name + R"J(, or response for a key press or mouse button"},
  "value": {"Description": "The trial label of the trial command; the synchronisation code sent to the recording is its low 8 bits; n/a for responses"},
  "stim_file": {"Description": "The stimulus file of the entry, relative to the test's working folder; n/a when it has none"},
  "response_time": {"Description": "Time from the last stimulus onset before the response; n/a when none came before it", "Units": "s"},
  "response_code": {"Description": "The input code of the response: a DirectInput key code (PC set-1 scan code, 1 to 255), or 256 + the mouse button (256 left, 257 right, 258 middle, 259 fourth)"}
}
)J";
    // clang-format on
}

bool isBidsLabel(const std::string& text) {
    // isalnum depends on the locale and may accept Cyrillic bytes, so the second test limits
    // labels to ASCII letters and digits: "01" passes, "sub-01" fails on the hyphen. The cast is
    // needed because isalnum is undefined for negative values other than EOF.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80;
    });
}

} // namespace vokarin
