// VKRBASE.CFG on arbitrary bytes: the settings as read keep every text
// inside its field, read back the same once written, and their search
// condition compiles and selects from a small run table. The raw condition
// bytes, zeros or not, compile too (on the heap, so that a read past them is
// caught). The bytes as a typed date or time are refused or give a bound the
// search reads.
#include "database/base_settings.h"
#include "database/run_base.h"
#include "fuzz_support.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace vokarin;

namespace {

template <size_t N> void checkEnds(const char (&field)[N]) {
    if (strnlen(field, N) == N)
        std::abort();
}

void checkTexts(const BaseSettings& s) {
    const SearchCondition& c = s.condition;
    checkEnds(s.databasePath);
    checkEnds(c.testName);
    checkEnds(c.dateFrom);
    checkEnds(c.dateTo);
    checkEnds(c.timeFrom);
    checkEnds(c.timeTo);
    checkEnds(c.subjectName);
    checkEnds(c.birthFrom);
    checkEnds(c.birthTo);
    checkEnds(c.sex);
}

// A table of three runs the conditions are tried on.
const std::string& runTable() {
    static const std::string path = [] {
        std::string p = fuzz::scratch().file("runs.dbf");
        CRunBase base("");
        if (!base.CreateRunTable(p))
            std::abort();
        const RunHeader headers[] = {
            runHeader({"Attention", "15/12/2024", "10:30:00", "Ivanov", "01/02/1980", "M", ""}),
            runHeader({"Memory", "01.01.2025", "23:59:59", "Petrova", "31/12/1999", "F", "x"}),
            runHeader({"", "", "", "", "", "", ""}),
        };
        for (const RunHeader& h : headers) {
            RunRecord r{};
            r.header = h;
            base.AppendRun(r);
        }
        base.Close();
        return p;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceMessages();
    const std::string settingsPath = fuzz::scratch().file("VKRBASE.CFG");
    if (!fuzz::writeScratchFile(settingsPath, data, size))
        return 0;
    const BaseSettings settings = readBaseSettings(settingsPath);
    checkTexts(settings);

    if (size >= kBaseSettingsSize) {
        auto raw = std::make_unique<SearchCondition>();
        std::memcpy(raw.get(), data + kBasePathSize, sizeof(SearchCondition));
        (void)SearchFilter::Compile(*raw);
    }

    const std::string_view typed(reinterpret_cast<const char*>(data), std::min<size_t>(size, 24));
    const std::optional<std::string> date = typedDate(typed);
    if (date && !date->empty() && (date->size() != 10 || dateKey(*date) == 0))
        std::abort();
    const std::optional<std::string> time = typedTime(typed);
    if (time && !time->empty() && time->size() != 8)
        std::abort();

    const std::string again = fuzz::scratch().file("AGAIN.CFG");
    if (!writeBaseSettings(again, settings))
        std::abort();
    const BaseSettings reread = readBaseSettings(again);
    if (std::memcmp(&reread, &settings, sizeof settings) != 0)
        std::abort();

    CRunBase base("");
    if (!base.OpenRunTable(runTable(), DbfAccess::ReadShared))
        std::abort();
    base.CompileCondition(settings.condition);
    std::vector<int32_t> numbers;
    if (base.Collect(numbers, kMaxListedRecords) > 3 || base.ScanDamaged())
        std::abort();
    return 0;
}
