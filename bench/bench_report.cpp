// The report document on a real headless LibreOffice: one report, office
// start included (as the browser's "Отчет" makes it), and a thousand runs in
// one call (as `vokarin-tool report` appends them).
#include "database/report_document.h"
#include "database/store_run.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>

using namespace vokarin;

namespace {

// A program folder with the demo template, removed afterwards.
struct ReportFolder {
    std::string path;
    ReportFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vokarin-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        std::filesystem::copy_file(VOKARIN_DEMO_SOURCE "/TITLE.DOC", path + "/TITLE.DOC");
    }
    ~ReportFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

RunReport sampleReport(int n) {
    RunHeader h{};
    std::strcpy(h.testName, "Attention");
    std::strcpy(h.date, "15/12/2024");
    std::strcpy(h.time, "10:30:00");
    std::snprintf(h.subjectName, sizeof h.subjectName, "Subject %d", n);
    std::strcpy(h.birthDate, "01/02/1980");
    std::strcpy(h.sex, "M");
    ScoreRecord go{.name = "Go", .targets = 40, .omissions = 2, .rt1 = 400, .rt1Variance = 400};
    return makeRunReport(makeRunRecord(h, {go, go, go}), builtInReportPatterns());
}

void appendOrFail(benchmark::State& state, const std::vector<RunReport>& reports) {
    ReportFolder folder;
    ReportDocumentResult result = appendReportsToDocument(folder.path, reports);
    if (!result.ok())
        state.SkipWithError(result.message.c_str());
}

void BM_OneReportWithOfficeStart(benchmark::State& state) {
    std::vector<RunReport> one = {sampleReport(1)};
    for (auto _ : state)
        appendOrFail(state, one);
}
BENCHMARK(BM_OneReportWithOfficeStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ThousandReportsInOneCall(benchmark::State& state) {
    std::vector<RunReport> reports;
    for (int n = 1; n <= 1000; ++n)
        reports.push_back(sampleReport(n));
    for (auto _ : state)
        appendOrFail(state, reports);
}
BENCHMARK(BM_ThousandReportsInOneCall)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
