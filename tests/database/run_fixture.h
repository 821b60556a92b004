// Small helpers for the database tests: run headers, run tables, and a
// large table written in one go.
#pragma once

#include "database/run_base.h"
#include "platform/cp1251.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace vokarin::test {

struct HeaderTexts {
    std::string testName = "Attention";
    std::string date = "15/12/2024";
    std::string time = "10:30:00";
    std::string subject = "Ivanov";
    std::string born = "01/02/1980";
    std::string sex = "M";
    std::string notes;
};

// Copies `text` into a zero-terminated member, cut to fit.
template <size_t N> void putText(char (&member)[N], const std::string& text) {
    size_t n = std::min(text.size(), N - 1);
    std::memcpy(member, text.data(), n);
    member[n] = 0;
}

inline RunHeader makeHeader(const HeaderTexts& t) {
    return runHeader({t.testName, t.date, t.time, t.subject, t.born, t.sex, t.notes});
}

inline RunRecord makeRecord(const HeaderTexts& t) {
    RunRecord r{};
    r.header = makeHeader(t);
    return r;
}

// The 136 member texts of a record, in field order.
inline std::vector<std::string> recordTexts(const RunRecord& record) {
    std::vector<std::string> texts;
    RunRecord copy = record;
    for (int i = 0; i < kRunFieldCount; ++i)
        texts.emplace_back(runFieldMember(copy, i));
    return texts;
}

// An empty run table at `path`.
inline void createRunTable(const std::string& path) {
    CRunBase base("");
    ASSERT_TRUE(base.CreateRunTable(path));
    base.Close();
}

// A run table with one record per header, in order.
inline void createRunTable(const std::string& path, const std::vector<HeaderTexts>& runs) {
    CRunBase base("");
    ASSERT_TRUE(base.CreateRunTable(path));
    for (const HeaderTexts& t : runs)
        base.AppendRun(makeRecord(t));
    base.Close();
}

// A run table of `count` records written directly: record n has the subject
// "S<n>", the date day (n % 28) + 1 of December 2024, and every tenth record
// is deleted.
inline void writeLargeRunTable(const std::string& path, int count) {
    createRunTable(path);
    std::string file = readFile(path);
    file.pop_back(); // the end-of-file byte
    const int recordLength = 1548;
    std::string records;
    records.reserve(static_cast<size_t>(count) * recordLength + 1);
    // Each record: one made by the engine, its subject and date patched.
    TempDir scratch;
    std::string one = scratch.file("one.dbf");
    CRunBase base("");
    EXPECT_TRUE(base.CreateRunTable(one));
    base.AppendRun(makeRecord({}));
    base.ReadRecord(1);
    base.Close();
    std::string sample = readFile(one).substr(4385, recordLength);
    const size_t subjectAt = 1 + 1 + 63 + 10 + 8, dateAt = 1 + 1 + 63;
    for (int n = 1; n <= count; ++n) {
        std::string r = sample;
        std::string subject = "S" + std::to_string(n);
        subject.resize(63, ' ');
        r.replace(subjectAt, 63, subject);
        char date[12];
        std::snprintf(date, sizeof date, "%02d/12/2024", n % 28 + 1);
        r.replace(dateAt, 10, date);
        if (n % 10 == 0)
            r[0] = '*';
        records += r;
    }
    file += records;
    file += '\x1a';
    uint32_t c = static_cast<uint32_t>(count);
    for (int i = 0; i < 4; ++i)
        file[4 + i] = static_cast<char>(c >> (8 * i));
    writeFile(path, file);
}

} // namespace vokarin::test
