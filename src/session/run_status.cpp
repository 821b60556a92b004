/*
 * Turns the outcome of a run into text for the operator, either a list of status lines or one
 * message. runStatusLines adds its lines in a fixed order and passes the same vector to helpers
 * for the storage and log parts. Patterns are translated before fill puts the values in, so a
 * translation may move the placeholders but must keep their numbers. Windows-1251 names and
 * reasons are converted to UTF-8 on the way in, and the run itself is only read.
 */
#include "session/run_status.h"

#include "platform/cp1251.h"
#include "platform/string_table.h"

#include <cstdio>
#include <initializer_list>

namespace vokarin {
namespace {

// `pattern` translated, with %1 .. %9 replaced by the arguments in one pass
// (an argument that holds "%2" stays as it is).
std::string fill(const char* pattern, std::initializer_list<std::string> args) {
    const std::string text = translateText(pattern);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : 0;
        // The digit picks the argument, so "%2" gives index 1. At the end of the text next is 0
        // and the index wraps to a huge value, which the range test on next keeps from being used.
        const size_t index = static_cast<size_t>(next - '1');
        // A number with no argument behind it is copied as it stands: "%3" with two arguments
        // stays "%3".
        if (text[i] == '%' && next >= '1' && next <= '9' && index < args.size()) {
            out += *(args.begin() + index);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A text for the status line; a dash for an empty one.
std::string orDash(std::string utf8) {
    return utf8.empty() ? std::string("—") : utf8;
}

std::string shown(const char* cp1251) {
    return orDash(cp1251ToUtf8(cp1251));
}

std::string resultLine(const RunOutcome& outcome) {
    switch (outcome.resultCode) {
    case 0:
        return translateText("Тест выполнен до конца.");
    case 1:
        return translateText("Тест прерван оператором.");
    default:
        break;
    }
    std::string why;
    // Without a text for this code, why stays empty and the line ends after the colon.
    if (std::optional<RunResultText> text = runResultText(outcome)) {
        why = fill(loadStringUtf8(text->stringId).data(), {cp1251ToUtf8(text->argument)});
        // Keeps the first line only; with no newline, find returns npos and substr keeps the whole
        // text.
        why = why.substr(0, why.find('\n'));
    }
    return fill("Тест не выполнен (результат %1): %2", {std::to_string(outcome.resultCode), why});
}

// The cases are tried in order and exactly one applies. run.storage is dereferenced only after
// stored() or unstored() has answered true, so those tests must stay ahead of its use.
void addStorageLines(const RunFlowResult& run, std::vector<std::string>& lines) {
    if (run.stored()) {
        lines.push_back(fill("Записан как запись %1 в %2",
                             {std::to_string(run.storage->record), run.storage->databasePath}));
        return;
    }
    if (run.unstored()) {
        const StoredRun& s = *run.storage;
        lines.push_back(fill("Не записан в %1", {s.databasePath}));
        if (s.recovered())
            lines.push_back(fill(
                "Сохранён как запись %1 в %2, журнал событий: %3",
                {std::to_string(s.recoveryRecord), s.recoveryPath, orDash(run.recoveryEventLog)}));
        else
            lines.push_back(fill("Не сохранён и в %1", {s.recoveryPath}));
        return;
    }
    // Missing scores are given as the reason only for codes up to 1, which include the completed
    // and the interrupted run. A run with code 11 and no scores gets the plain last line, as
    // resultLine has already reported the failure.
    if (run.declined)
        lines.push_back(translateText("Не записан: оператор не сохранил прерванный тест"));
    else if (run.outcome.resultCode <= 1 && run.scores.empty())
        lines.push_back(translateText("Не записан: нет правил обработки ответов"));
    else
        lines.push_back(translateText("Не записан"));
}

// Rounds to whole milliseconds, so 412.6 becomes "413".
std::string meanMs(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", ms);
    return text;
}

void addLogLines(const RunFlowResult& run, std::vector<std::string>& lines) {
    if (!run.runLog.empty())
        lines.push_back(fill("Журнал событий: %1", {run.runLog}));
    if (const std::string lost = lostRunLogLine(run); !lost.empty())
        lines.push_back(lost);
    // Only the timing lines need a verdict; the log lines above are already in the list.
    if (!run.verdict)
        return;
    const TimingVerdict& v = *run.verdict;
    // Real-time scheduling was refused: the figures hold only as long as
    // nothing else wanted the processor.
    if (v.scheduling.starts_with("normal"))
        lines.push_back(fill("Хронометраж не защищён: %1", {v.scheduling}));
    // With no events there are no figures to give, but a scheduling warning added above stays.
    if (v.events == 0)
        return;
    // The arguments must keep the order of the placeholder numbers; fill can address nine at most,
    // and this pattern uses eight.
    lines.push_back(fill(
        "Хронометраж: событий %1, запаздывание медиана %2 мкс, p99 %3 мкс, макс. %4 мкс; "
        "поздних кадров %5; период кадров %6 мкс (%7); кодов %8",
        {std::to_string(v.events), std::to_string(v.latenessP50Us), std::to_string(v.latenessP99Us),
         std::to_string(v.latenessMaxUs), std::to_string(v.flipsLate), std::to_string(v.refreshUs),
         translateText(v.refreshLocked ? "по кадровой развёртке" : "без кадровой развёртки"),
         std::to_string(v.codes)}));
}

} // namespace

// Scores are listed whether or not the run was stored, because the loop looks only at run.scores.
std::vector<std::string> runStatusLines(const RunFlowResult& run) {
    std::vector<std::string> lines;
    lines.push_back(fill("Тест: %1. Испытуемый: %2",
                         {shown(run.header.testName), shown(run.header.subjectName)}));
    lines.push_back(resultLine(run.outcome));
    if (run.codesOff)
        lines.push_back(translateText("Коды синхронизации не посылались: так заданы параметры "
                                      "синхронизации."));
    addStorageLines(run, lines);
    for (const ScoreRecord& s : run.scores)
        lines.push_back(fill("%1: верно %2 из %3, среднее время реакции %4 мс",
                             {cp1251ToUtf8(s.name), std::to_string(s.correct),
                              std::to_string(s.targets), meanMs(s.rt1)}));
    addLogLines(run, lines);
    return lines;
}

// addLogLines relies on the empty result to leave the line out.
std::string lostRunLogLine(const RunFlowResult& run) {
    return run.runLogFailure.empty() ? std::string()
                                     : fill("Журнал событий не записан: %1", {run.runLogFailure});
}

std::string unstoredRunMessage(const RunFlowResult& run) {
    // This test also guards the dereference of run.storage below.
    if (!run.unstored())
        return {};
    const StoredRun& s = *run.storage;
    std::string text = fill("Результаты теста не записаны в базу данных %1:\n%2",
                            {s.databasePath, cp1251ToUtf8(s.failure)});
    // The recovery command names the database the run was meant for, not the recovery file.
    // Without a recovered record, the second failure is reported after the first.
    if (s.recovered())
        text += "\n\n" + fill("Они сохранены как запись %1 в %2, журнал событий: %3.\nПеренесите "
                              "их в базу данных командой: vokarin-tool db-recover %4",
                              {std::to_string(s.recoveryRecord), s.recoveryPath,
                               orDash(run.recoveryEventLog), s.databasePath});
    else
        text += "\n\n" + fill("Сохранить их в %1 тоже не удалось:\n%2",
                              {s.recoveryPath, cp1251ToUtf8(s.recoveryFailure)});
    return text;
}

} // namespace vokarin
