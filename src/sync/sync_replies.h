// The two binary replies of slave mode, as the pieces the runner sends one
// after the other (each after the byte 132, each piece with its own failure
// detail). All values little-endian; 16-bit values signed unless said.
//
// Test-list reply: header, then N entries of 128 bytes.
//   header   0  uint16  message type 0x0A01
//            2  int16   N = number of tests, at most 64
//            4  12      0
//   entry    0  32      test name, first 31 bytes, NUL-padded
//           32  32      "TASK%4.4d.TLS" of the 1-based test number, NUL-padded
//           64  int16   test number, 1-based
//           66  62      0
//
// Test-description reply: header, S sequence entries of 6 bytes, T trial
// entries of 8 bytes, then each trial's slot entries of 8 bytes (one piece
// per trial, also when it has no slots).
//   header   0  uint16  message type 0x0A02
//            2  int16   S = number of sequence entries (at most 8000)
//            4  int16   T = number of trials; more than 128 are sent as 1
//                       (only the first trial is described)
//            6  26      0
//   sequence 0  int16   trial index, 0-based (above T-1 sent as T-1)
//            2  int16   label
//            4  int16   interval after the trial in ms
//   trial    0  int16   number of slots
//            2  int16   0
//            4  int16   0
//            6  int16   trial duration in ms
//   slot     0  int16   start in ms
//            2  int16   duration in ms
//            4  int16   stimulus number, 1-based
//            6  int16   0
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vokarin {

// Sent message types.
enum class SyncMessageType : uint16_t { TestList = 0x0A01, TestDescription = 0x0A02 };

inline constexpr size_t kTestListHeaderSize = 16;
inline constexpr size_t kTestListEntrySize = 128;
inline constexpr size_t kMaxListedTests = 64;
inline constexpr size_t kDescriptionHeaderSize = 32;
inline constexpr size_t kSequenceEntrySize = 6;
inline constexpr size_t kTrialEntrySize = 8;
inline constexpr size_t kSlotEntrySize = 8;
inline constexpr size_t kMaxDescribedSequence = 8000;
inline constexpr size_t kMaxDescribedTrials = 128;

struct TestListReply {
    std::vector<uint8_t> header;
    std::vector<uint8_t> entries;
};

// Test names in the system code page, in test-list order.
TestListReply encodeTestListReply(std::span<const std::string> testNames);

struct DescribedCommand {
    int16_t trialIndex;
    int16_t label;
    int16_t interval; // ms, with the following waits already added
};

struct DescribedSlot {
    int16_t start;
    int16_t duration;
    int16_t stimulus; // 1-based position in the stimulus list
};

struct DescribedTrial {
    int16_t duration;
    std::vector<DescribedSlot> slots;
};

struct TestDescriptionReply {
    std::vector<uint8_t> header;
    std::vector<uint8_t> sequence;
    std::vector<uint8_t> trials;
    std::vector<std::vector<uint8_t>> slots; // one piece per described trial
};

TestDescriptionReply encodeTestDescriptionReply(std::span<const DescribedCommand> sequence,
                                                std::span<const DescribedTrial> trials);

} // namespace vokarin
