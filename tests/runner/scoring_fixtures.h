// Small builders for scoring tests: response rules and event logs written as
// the trial loop writes them.
#pragma once

#include "protocol/event_log.h"
#include "protocol/protocol.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace vokarin::test {

// Virtual-key codes and the input codes they convert to.
constexpr int32_t kVkSpace = 0x20, kVkLeft = 0x25, kVkRight = 0x27, kMouseLeft = 0x100;
constexpr int16_t kSpace = 0x39, kLeft = 0xCB, kRight = 0xCD, kMouseLeftCode = 0x100;

inline ResponseRule makeRule(std::string name, ResponseType first, int32_t firstKey,
                             ResponseType second, int32_t secondKey, int32_t minLatency = 100,
                             int32_t maxLatency = 1000, std::initializer_list<int16_t> labels = {1},
                             int32_t stimulusNumber = 1) {
    ResponseRule rule;
    rule.name = std::move(name);
    rule.stimulusNumber = stimulusNumber;
    rule.firstResponse = first;
    rule.firstKey = firstKey;
    rule.secondResponse = second;
    rule.secondKey = secondKey;
    rule.minLatency = minLatency;
    rule.maxLatency = maxLatency;
    rule.labelCount = static_cast<int32_t>(labels.size());
    int i = 0;
    for (int16_t label : labels)
        rule.labels[static_cast<size_t>(i++)] = label;
    return rule;
}

// Appends records in the order the trial loop writes them.
class LogBuilder {
  public:
    LogBuilder& stimulus(int32_t time, int16_t label, int16_t entry, int16_t trial) {
        records.push_back({0, time, label, entry, trial});
        return *this;
    }
    LogBuilder& response(int32_t time, int16_t code, int16_t trial) {
        records.push_back({1, time, code, 0, trial});
        return *this;
    }
    std::vector<EventRecord> records;
};

} // namespace vokarin::test
