// What the operator reads after a run: the status lines and the message for
// a run its database did not take.
#include "platform/string_table.h"
#include "session/run_status.h"

#include "platform/cp1251.h"

#include <cstring>
#include <gtest/gtest.h>
#include <map>

namespace vokarin::test {
namespace {

// Base result that the tests then alter: one score, and no storage, log or verdict set. The
// subject's name goes in as Windows-1251, while the expected lines are UTF-8, so the conversion is
// tested along the way. The names are copied with strcpy and must fit the header's arrays.
RunFlowResult run(int result) {
    RunFlowResult r;
    r.outcome.resultCode = result;
    std::strcpy(r.header.testName, "Attention");
    std::strcpy(r.header.subjectName, utf8ToCp1251("Петров").c_str());
    ScoreRecord go;
    go.name = "Go";
    go.targets = 20;
    go.correct = 18;
    go.rt1 = 412.6;
    r.scores = {go};
    return r;
}

// A nonzero record number stands for a run that reached the database; unstored() passes 0 for one
// that did not.
StoredRun stored(int32_t record) {
    StoredRun s;
    s.databasePath = "/lab/VKRBASE.DBF";
    s.record = record;
    return s;
}

// A run the database refused. A nonzero recoveryRecord means the recovery table took it; 0 means
// that failed too, and only then is there a recoveryFailure to report. The cause is in
// Windows-1251, like the names in the header.
StoredRun unstored(int32_t recoveryRecord) {
    StoredRun s = stored(0);
    s.failure = utf8ToCp1251("Файл /lab/VKRBASE.DBF: диск переполнен");
    s.recoveryPath = "/home/op/.local/share/vokarin/RECOVERY.DBF";
    s.recoveryRecord = recoveryRecord;
    if (!recoveryRecord)
        s.recoveryFailure = "no room";
    return s;
}

TEST(RunStatus, LinesSayWhatHappenedAndWhereTheRunWent) {
    const std::string head = "Тест: Attention. Испытуемый: Петров";
    // The mean time is rounded to whole milliseconds: 412.6 is shown as 413.
    const std::string score = "Go: верно 18 из 20, среднее время реакции 413 мс";
    struct Case {
        const char* name;
        RunFlowResult run;
        std::vector<std::string> lines;
    } cases[] = {
        {"completed and stored",
         [] {
             RunFlowResult r = run(0);
             r.storage = stored(12);
             return r;
         }(),
         {head, "Тест выполнен до конца.", "Записан как запись 12 в /lab/VKRBASE.DBF", score}},
        {"completed without codes",
         [] {
             RunFlowResult r = run(0);
             r.storage = stored(12);
             // The notice about codes comes between the result line and the storage line.
             r.codesOff = true;
             return r;
         }(),
         {head, "Тест выполнен до конца.",
          "Коды синхронизации не посылались: так заданы параметры синхронизации.",
          "Записан как запись 12 в /lab/VKRBASE.DBF", score}},
        {"stopped, not kept",
         [] {
             RunFlowResult r = run(1);
             // No storage is set here: the operator's refusal alone explains why the run was not
             // kept, and the scores are still shown.
             r.declined = true;
             return r;
         }(),
         {head, "Тест прерван оператором.", "Не записан: оператор не сохранил прерванный тест",
          score}},
        {"completed, kept in the recovery table",
         [] {
             RunFlowResult r = run(0);
             r.storage = unstored(3);
             r.recoveryEventLog = "/home/op/.local/share/vokarin/RECOVERY-3.TSV";
             return r;
         }(),
         {head, "Тест выполнен до конца.", "Не записан в /lab/VKRBASE.DBF",
          "Сохранён как запись 3 в /home/op/.local/share/vokarin/RECOVERY.DBF, журнал событий: "
          "/home/op/.local/share/vokarin/RECOVERY-3.TSV",
          score}},
        {"completed, kept nowhere",
         [] {
             RunFlowResult r = run(0);
             r.storage = unstored(0);
             return r;
         }(),
         {head, "Тест выполнен до конца.", "Не записан в /lab/VKRBASE.DBF",
          "Не сохранён и в /home/op/.local/share/vokarin/RECOVERY.DBF", score}},
        {"no rules",
         [] {
             RunFlowResult r = run(0);
             // With a completed run, an empty score list is what gives the reason "no rules"; the
             // failed runs below also have no scores but say only that nothing was stored.
             r.scores.clear();
             return r;
         }(),
         {head, "Тест выполнен до конца.", "Не записан: нет правил обработки ответов"}},
        {"failed, a message with a file name",
         [] {
             RunFlowResult r = run(9);
             r.scores.clear();
             // The line ends at the file name, although the CannotReadFile text goes on after a
             // line break.
             r.outcome.messageArgument = "T1/pic.bmp";
             return r;
         }(),
         {head, "Тест не выполнен (результат 9): Не могу прочитать файл T1/pic.bmp", "Не записан"}},
        {"no such test, no subject",
         [] {
             RunFlowResult r = run(2);
             r.scores.clear();
             // Empty names in the header are shown as a dash, so the first line keeps its shape.
             r.header = RunHeader{};
             r.outcome.messageArgument = "7";
             return r;
         }(),
         {"Тест: —. Испытуемый: —",
          "Тест не выполнен (результат 2): Протокола предъявления с указанным номером не "
          "существует 7",
          "Не записан"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whole vectors are compared, so a missing, extra or misplaced line fails the case.
        EXPECT_EQ(runStatusLines(c.run), c.lines);
    }
}

// After the scores: where the run's log is kept and one line of its timing;
// nothing of the timing for a run that performed no events.
TEST(RunStatus, TheKeptLogAndItsTimingVerdictEndTheLines) {
    RunFlowResult r = run(0);
    r.storage = stored(12);
    r.runLog = "/lab/VKRBASE.runs/2027-01-02_10-15-42_Attention_12.tsv";
    TimingVerdict v;
    v.events = 96;
    v.latenessP50Us = 120;
    v.latenessP99Us = 480;
    v.latenessMaxUs = 910;
    v.flipsLate = 1;
    v.refreshUs = 16667;
    v.refreshLocked = true;
    v.codes = 24;
    // Scheduling of this kind was granted, so it adds no line: four basic lines, the log and the
    // timing make six.
    v.scheduling = "fifo 10 mlock yes";
    r.verdict = v;
    std::vector<std::string> lines = runStatusLines(r);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "Журнал событий: " + r.runLog);
    const std::string timing =
        "Хронометраж: событий 96, запаздывание медиана 120 мкс, p99 480 мкс, "
        "макс. 910 мкс; поздних кадров 1; период кадров 16667 мкс (по кадровой "
        "развёртке); кодов 24";
    EXPECT_EQ(lines[5], timing);

    // Real-time scheduling refused: the operator is told, even of a run
    // that performed nothing.
    const std::string refused = "normal nice 0: sched_setscheduler: Operation not permitted";
    // The warning goes in front of the timing line, which moves from index 5 to 6.
    r.verdict->scheduling = refused;
    lines = runStatusLines(r);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[5], "Хронометраж не защищён: " + refused);
    EXPECT_EQ(lines[6], timing);
    // A fresh verdict has no events, so the timing line disappears, but the warning must still
    // come through as the last line.
    r.verdict = TimingVerdict{};
    r.verdict->scheduling = refused;
    EXPECT_EQ(runStatusLines(r).back(), "Хронометраж не защищён: " + refused);
    // With neither events nor a refusal the verdict adds nothing: the four basic lines and the log
    // remain.
    r.verdict = TimingVerdict{};
    EXPECT_EQ(runStatusLines(r).size(), 5u);
}

TEST(RunStatus, LinesFollowTheTranslation) {
    // The keys are the Russian templates with their %1 marks still in place, so the lookup has to
    // happen before the values are filled in.
    const std::map<std::string, std::string> english = {
        {"Тест: %1. Испытуемый: %2", "Test: %1. Subject: %2"},
        {"Тест выполнен до конца.", "The test ran to its end."},
        {"Записан как запись %1 в %2", "Stored as record %1 of %2"},
        {"%1: верно %2 из %3, среднее время реакции %4 мс",
         "%1: %2 correct of %3, mean reaction time %4 ms"},
        {"Хронометраж не защищён: %1", "Timing not protected: %1"},
    };
    // Text missing from the map becomes "?", so an unexpected template shows up in the comparison.
    // The function holds a reference to the local map and stays installed for the whole program,
    // so it must be removed before this test returns.
    setTextTranslation([&](std::string_view text) {
        const auto it = english.find(std::string(text));
        return it == english.end() ? std::string("?") : it->second;
    });
    RunFlowResult r = run(0);
    r.storage = stored(1);
    // No events and no run log, so the warning is the only line that follows the score.
    r.verdict = TimingVerdict{};
    r.verdict->scheduling = "normal nice 0: refused";
    EXPECT_EQ(runStatusLines(r), (std::vector<std::string>{
                                     "Test: Attention. Subject: Петров", "The test ran to its end.",
                                     "Stored as record 1 of /lab/VKRBASE.DBF",
                                     "Go: 18 correct of 20, mean reaction time 413 ms",
                                     "Timing not protected: normal nice 0: refused"}));
    // The check above is an EXPECT, which carries on after a mismatch, so this reset is still
    // reached and later tests get the Russian text back.
    setTextTranslation({});
}

TEST(RunStatus, TheUnstoredMessageNamesTheFileTheCauseAndWhereTheRunIs) {
    RunFlowResult r = run(0);
    r.storage = unstored(3);
    r.recoveryEventLog = "/home/op/.local/share/vokarin/RECOVERY-3.TSV";
    // Compared in full, because the operator has to act on it: the database, the cause converted
    // to UTF-8, the recovery record with its event log, and the command that moves the run over.
    EXPECT_EQ(unstoredRunMessage(r),
              "Результаты теста не записаны в базу данных /lab/VKRBASE.DBF:\n"
              "Файл /lab/VKRBASE.DBF: диск переполнен\n\n"
              "Они сохранены как запись 3 в /home/op/.local/share/vokarin/RECOVERY.DBF, журнал "
              "событий: /home/op/.local/share/vokarin/RECOVERY-3.TSV.\n"
              "Перенесите их в базу данных командой: vokarin-tool db-recover /lab/VKRBASE.DBF");
    // Recovery failed as well, so the message must name the recovery table and give the second
    // cause, "no room".
    r.storage = unstored(0);
    EXPECT_NE(unstoredRunMessage(r).find(
                  "Сохранить их в /home/op/.local/share/vokarin/RECOVERY.DBF тоже не "
                  "удалось:\nno room"),
              std::string::npos);
    // A stored run has nothing to report, and the empty string says so.
    r.storage = stored(1);
    EXPECT_EQ(unstoredRunMessage(r), "");
}

} // namespace
} // namespace vokarin::test
