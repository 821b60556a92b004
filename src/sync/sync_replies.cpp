/*
 * Encodes the slave-mode replies into byte vectors. Buffers are first sized and filled with zeros,
 * then fields are written at fixed offsets, so reserved bytes and text padding need no code of
 * their own. Counts are capped before sizes are computed from them, which keeps the headers in
 * step with the data that follows.
 */
#include "sync/sync_replies.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vokarin {
namespace {

// Writes the low byte first: 0x0A01 becomes 01 0A. There is no bounds check, so the vector must
// already reach at + 2.
void put16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put16(std::vector<uint8_t>& out, size_t at, int16_t value) {
    put16(out, at, static_cast<uint16_t>(value));
}

// Copies at most field - 1 bytes, leaving the last zero of the field as terminator: a 40-byte name
// in a 32-byte field keeps 31.
void putText(std::vector<uint8_t>& out, size_t at, const std::string& text, size_t field) {
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), field - 1));
}

} // namespace

TestListReply encodeTestListReply(std::span<const std::string> testNames) {
    constexpr size_t kFieldSize = 32;
    const size_t count = std::min(testNames.size(), kMaxListedTests);
    TestListReply reply;
    reply.header.assign(kTestListHeaderSize, 0);
    put16(reply.header, 0, static_cast<uint16_t>(SyncMessageType::TestList));
    put16(reply.header, 2, static_cast<int16_t>(count));
    reply.entries.assign(count * kTestListEntrySize, 0);
    for (size_t i = 0; i < count; ++i) {
        const size_t at = i * kTestListEntrySize;
        const int number = static_cast<int>(i + 1);
        char fileName[kFieldSize];
        // The number is padded with zeros to four digits, so test 7 becomes TASK0007.TLS.
        std::snprintf(fileName, sizeof(fileName), "TASK%4.4d.TLS", number);
        putText(reply.entries, at, testNames[i], kFieldSize);
        putText(reply.entries, at + kFieldSize, fileName, kFieldSize);
        put16(reply.entries, at + 2 * kFieldSize, static_cast<int16_t>(number));
    }
    return reply;
}

TestDescriptionReply encodeTestDescriptionReply(std::span<const DescribedCommand> sequence,
                                                std::span<const DescribedTrial> trials) {
    const size_t commandCount = std::min(sequence.size(), kMaxDescribedSequence);
    // Beyond the limit the count falls to 1, not to 128: 128 trials are all described, 129 give
    // one.
    const size_t trialCount = trials.size() > kMaxDescribedTrials ? 1 : trials.size();
    const int16_t lastIndex = static_cast<int16_t>(trialCount) - 1;

    TestDescriptionReply reply;
    reply.header.assign(kDescriptionHeaderSize, 0);
    put16(reply.header, 0, static_cast<uint16_t>(SyncMessageType::TestDescription));
    put16(reply.header, 2, static_cast<int16_t>(commandCount));
    put16(reply.header, 4, static_cast<int16_t>(trialCount));

    reply.sequence.assign(commandCount * kSequenceEntrySize, 0);
    for (size_t i = 0; i < commandCount; ++i) {
        const size_t at = i * kSequenceEntrySize;
        // Keeps references inside the trials sent. With 200 trials T is 1 and lastIndex 0, so
        // index 57 goes out as 0.
        put16(reply.sequence, at, std::min(sequence[i].trialIndex, lastIndex));
        put16(reply.sequence, at + 2, sequence[i].label);
        put16(reply.sequence, at + 4, sequence[i].interval);
    }

    reply.trials.assign(trialCount * kTrialEntrySize, 0);
    for (size_t t = 0; t < trialCount; ++t) {
        const DescribedTrial& trial = trials[t];
        put16(reply.trials, t * kTrialEntrySize, static_cast<int16_t>(trial.slots.size()));
        put16(reply.trials, t * kTrialEntrySize + 6, trial.duration);
        // A trial without slots still adds an empty piece, so slots[t] always belongs to trial t.
        std::vector<uint8_t>& piece =
            reply.slots.emplace_back(trial.slots.size() * kSlotEntrySize, 0);
        for (size_t s = 0; s < trial.slots.size(); ++s) {
            put16(piece, s * kSlotEntrySize, trial.slots[s].start);
            put16(piece, s * kSlotEntrySize + 2, trial.slots[s].duration);
            put16(piece, s * kSlotEntrySize + 4, trial.slots[s].stimulus);
        }
    }
    return reply;
}

} // namespace vokarin
