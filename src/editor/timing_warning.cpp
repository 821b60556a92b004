/*
 * Gathers what a protocol cannot do in time into one message; the text can be built for any
 * settings, while warnAboutTiming takes this machine's and shows nothing when the text is empty.
 */
#include "editor/timing_warning.h"

#include "platform/cp1251.h"
#include "platform/message_sink.h"
#include "platform/string_table.h"
#include "runner/machine_schedule.h"
#include "runner/timing_finding_text.h"
#include "runner/timing_plan.h"

#include <algorithm>

namespace vokarin {

std::string timingWarningText(const Protocol& protocol, const ScheduleSettings& settings) {
    std::vector<TimingFinding> findings = protocolTimingFindings(protocol, settings);
    if (findings.empty())
        return {};
    // With 23 findings, more is 3 and the first 20 stay; with 5 it is 0 and the resize changes
    // nothing. The min keeps the unsigned subtraction from wrapping.
    const size_t more = findings.size() - std::min(findings.size(), kMaxListedFindings);
    findings.resize(findings.size() - more);
    std::string text =
        utf8ToCp1251(translateText("Протокол сохранён, но запуск теста не успеет вовремя:")) +
        "\n\n" + timingFindingsText(protocol, findings);
    if (more > 0)
        text += formatString(
            utf8ToCp1251(translateText("… и ещё %1 (их все выводит vokarin-tool check).")),
            std::to_string(more));
    return text;
}

void warnAboutTiming(const Protocol& protocol) {
    const std::string text = timingWarningText(protocol, machineScheduleSettings());
    if (!text.empty())
        messageSink().show(text, MessageButtons::Ok);
}

} // namespace vokarin
