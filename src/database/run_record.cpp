#include "database/run_record.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace vokarin {
namespace {

struct FieldTable {
    std::array<RunField, kRunFieldCount> fields;
    std::array<std::string, kRunFieldCount> names; // owns the "RESNAME1" ... texts

    FieldTable() {
        int i = 0;
        auto add = [&](std::string name, char type, uint8_t length, size_t offset,
                       size_t capacity) {
            names[i] = std::move(name);
            fields[i] = RunField{{names[i].c_str(), type, length, 0}, offset, capacity};
            ++i;
        };
        add("ISDELETE", 'N', 1, offsetof(RunHeader, deletionMark), 2);
        add("INVNAME", 'C', 63, offsetof(RunHeader, testName), 64);
        add("INVDATE", 'C', 10, offsetof(RunHeader, date), 12);
        add("INVTIME", 'C', 8, offsetof(RunHeader, time), 10);
        add("PATNAME", 'C', 63, offsetof(RunHeader, subjectName), 128);
        add("PATBORN", 'C', 10, offsetof(RunHeader, birthDate), 16);
        add("PATGENDER", 'C', 1, offsetof(RunHeader, sex), 2);
        add("INVNOTE", 'C', 255, offsetof(RunHeader, notes), 256);
        static const char* const kScoreNames[] = {"TOTALTR", "OMISSIO", "COMMISS", "FREACTI",
                                                  "FREACVA", "SREACTI", "SREACVA"};
        for (int n = 0; n < kConditionBlocks; ++n) {
            size_t block = offsetof(RunRecord, conditions) + n * sizeof(ConditionBlock);
            std::string suffix = std::to_string(n + 1);
            add("RESNAME" + suffix, 'C', 15, block + offsetof(ConditionBlock, name), 16);
            for (int s = 0; s < 7; ++s)
                add(kScoreNames[s] + suffix, 'C', 8,
                    block + offsetof(ConditionBlock, targets) + 10 * s, 10);
        }
    }
};

const FieldTable& fieldTable() {
    static const FieldTable table;
    return table;
}

template <size_t N> void putText(char (&member)[N], const std::string& text) {
    const size_t n = std::min(text.size(), N - 1);
    std::memcpy(member, text.data(), n);
    std::memset(member + n, 0, N - n);
}

} // namespace

RunHeader runHeader(const RunHeaderFields& fields) {
    RunHeader header{};
    putText(header.testName, fields.testName);
    putText(header.date, fields.date);
    putText(header.time, fields.time);
    putText(header.subjectName, fields.subjectName);
    putText(header.birthDate, fields.birthDate);
    putText(header.sex, fields.sex);
    putText(header.notes, fields.notes);
    return header;
}

const RunField* runFields() {
    return fieldTable().fields.data();
}

char* runFieldMember(RunRecord& record, int number) {
    return reinterpret_cast<char*>(&record) + runFields()[number].memberOffset;
}

void trimTrailingBlanks(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        --n;
    text[n] = 0;
}

} // namespace vokarin
