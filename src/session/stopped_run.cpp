#include "session/stopped_run.h"

#include "platform/message_capture.h"
#include "protocol/task_list.h"
#include "runner/score_run.h"
#include "session/run_flow_devices.h"

#include <charconv>
#include <cstring>

namespace vokarin {
namespace {

// The stored targets of a condition ("%4d"), -1 when they do not read.
int32_t storedTargets(const ConditionBlock& block) {
    const char* text = block.targets;
    while (*text == ' ')
        ++text;
    int32_t value = -1;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// The bytes of a rule's name that a record keeps.
constexpr size_t kStoredNameBytes = sizeof(ConditionBlock::name) - 1;

} // namespace

bool isStoppedRun(const std::string& programFolder, const RunRecord& record) {
    ScopedMessageCapture quiet;
    TestList tests;
    if (!tests.read(programFolder + "VOKARIN.CFG"))
        return false;
    for (size_t i = 0; i < tests.count(); ++i) {
        if (tests.entry(i).name != record.header.testName)
            continue;
        Protocol protocol;
        if (!readTestProtocolFile(tests.protocolPath(programFolder, i), tests.entry(i), protocol))
            return false;
        const std::vector<ScoreRecord> whole = wholeRunScores(protocol);
        bool short_ = false;
        for (size_t k = 0; k < static_cast<size_t>(kConditionBlocks); ++k) {
            const ConditionBlock& block = record.conditions[k];
            if (block.name[0] == 0 && k >= whole.size())
                break;
            // The rules changed since the run: nothing can be told.
            if (k >= whole.size() || whole[k].name.substr(0, kStoredNameBytes) != block.name)
                return false;
            const int32_t targets = storedTargets(block);
            short_ = short_ || (targets >= 0 && targets < whole[k].targets);
        }
        return short_;
    }
    return false;
}

} // namespace vokarin
