// The run's event log: stimulus and response records in the order they
// happened, kept in the protocol of the running test.
//
// Record layout (12 bytes, packed, little-endian):
//   offset 0  int16  kind: 0 stimulus, 1 response
//   offset 2  int32  run-clock time in ms (stimulus: when its LogStimulus event
//                    was performed; response: the poll that saw it)
//   offset 6  int16  stimulus: trial label of the running trial command;
//                    response: input code (DirectInput key code, 256 + button)
//   offset 8  int16  stimulus: entry position in the trial (0-based); response: 0
//   offset 10 int16  trial counter
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vokarin {

enum class EventKind : int16_t { Stimulus = 0, Response = 1 };

#pragma pack(push, 1)
struct EventRecord {
    int16_t kind;
    int32_t time;
    int16_t code;
    int16_t entry;
    int16_t trial;
};
#pragma pack(pop)
static_assert(sizeof(EventRecord) == 12, "event records are 12 bytes");

class EventLog {
  public:
    static constexpr size_t kRecordsPerCommand = 24;

    // Empties the log and reserves room for 24 records per command.
    void allocate(size_t commandCount) {
        records_.clear();
        records_.reserve(commandCount * kRecordsPerCommand);
        capacity_ = commandCount * kRecordsPerCommand;
    }
    // Appends unless the log is full; a record that finds it full is dropped.
    bool append(const EventRecord& record) {
        if (records_.size() >= capacity_)
            return false;
        records_.push_back(record);
        return true;
    }
    void clear() {
        records_.clear();
        records_.shrink_to_fit();
        capacity_ = 0;
    }
    const std::vector<EventRecord>& records() const { return records_; }
    size_t size() const { return records_.size(); }
    size_t capacity() const { return capacity_; }

  private:
    std::vector<EventRecord> records_;
    size_t capacity_ = 0;
};

} // namespace vokarin
