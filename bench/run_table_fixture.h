// The benchmarks' run tables: a large table of runs made by copying the bytes of 28 engine-made
// records.
#pragma once

#include "database/run_base.h"
#include "database/store_run.h"
#include "scratch_folder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vokarin::bench {

inline RunRecord runOnDay(int day) {
    RunHeader h{};
    std::strcpy(h.testName, "Attention");
    std::snprintf(h.date, sizeof h.date, "%02d/12/2024", day);
    std::strcpy(h.time, "10:30:00");
    std::snprintf(h.subjectName, sizeof h.subjectName, "Subject %d", day);
    std::strcpy(h.birthDate, "01/02/1980");
    std::strcpy(h.sex, day % 2 ? "M" : "F");
    ScoreRecord go{.name = "Go", .targets = 40, .omissions = 2, .rt1 = 400, .rt1Variance = 400};
    return makeRunRecord(h, {go, go, go});
}

// A table of `count` runs: 28 made by the engine (one per day of December),
// repeated to the count by copying their bytes.
inline std::string largeTable(int count) {
    std::string path = scratchFolder() + "/large" + std::to_string(count) + ".dbf";
    if (std::filesystem::exists(path))
        return path;
    {
        CRunBase base("");
        base.CreateRunTable(path);
        for (int day = 1; day <= 28; ++day)
            base.AppendRun(runOnDay(day));
        base.Close();
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string file = bytes.str();
    const size_t headerLength = 4385, recordLength = 1548;
    std::string days = file.substr(headerLength, 28 * recordLength);
    file.resize(headerLength);
    for (int n = 0; n < count; ++n)
        file.append(days, (n % 28) * recordLength, recordLength);
    file += '\x1a';
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<char>(static_cast<uint32_t>(count) >> (8 * i));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << file;
    return path;
}

} // namespace vokarin::bench
