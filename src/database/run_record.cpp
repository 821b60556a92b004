/*
 * Describes how each database field maps to a text member of RunRecord, and prepares those texts.
 * The field table is built once, on first use, and holds name, type, length, byte offset and
 * capacity. runFieldMember turns such an offset into a pointer, so generic code can loop over the
 * fields by number. The order of the entries matters, because decoding only the header takes the
 * first entries.
 */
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
        // The add calls must number exactly kRunFieldCount, the size of both arrays.
        int i = 0;
        auto add = [&](std::string name, char type, uint8_t length, size_t offset,
                       size_t capacity) {
            // The name is stored before its c_str() is taken, because the definition keeps that
            // pointer. Copying a FieldTable would leave the copy pointing at the names of the
            // first, so there is a single static one.
            names[i] = std::move(name);
            fields[i] = RunField{{names[i].c_str(), type, length, 0}, offset, capacity};
            ++i;
        };
        // Offsets within RunHeader serve as offsets within RunRecord, so the header must stay the
        // record's first member.
        add("ISDELETE", 'N', 1, offsetof(RunHeader, deletionMark), 2);
        add("INVNAME", 'C', kMaxTestNameField, offsetof(RunHeader, testName), 64);
        add("INVDATE", 'C', kMaxDateField, offsetof(RunHeader, date), 12);
        add("INVTIME", 'C', kMaxTimeField, offsetof(RunHeader, time), 10);
        add("PATNAME", 'C', kMaxSubjectField, offsetof(RunHeader, subjectName), 128);
        add("PATBORN", 'C', kMaxBirthDateField, offsetof(RunHeader, birthDate), 16);
        add("PATGENDER", 'C', kMaxSexField, offsetof(RunHeader, sex), 2);
        add("INVNOTE", 'C', kMaxNotesField, offsetof(RunHeader, notes), 256);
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

// The text cut to the length of its table field (`limit`) and to its member.
template <size_t N> void putText(char (&member)[N], const std::string& text, size_t limit) {
    // For a member of 10 bytes and a limit of 8, a text of 12 characters is cut to 8 and the last
    // two bytes become zero. N - 1 leaves room for at least one zero.
    const size_t n = std::min({text.size(), limit, N - 1});
    std::memcpy(member, text.data(), n);
    std::memset(member + n, 0, N - n);
}

} // namespace

RunHeader runHeader(const RunHeaderFields& fields) {
    // Cleared first, so deletionMark, which is not set below, stays empty.
    RunHeader header{};
    putText(header.testName, fields.testName, kMaxTestNameField);
    putText(header.date, fields.date, kMaxDateField);
    putText(header.time, fields.time, kMaxTimeField);
    putText(header.subjectName, fields.subjectName, kMaxSubjectField);
    putText(header.birthDate, fields.birthDate, kMaxBirthDateField);
    putText(header.sex, fields.sex, kMaxSexField);
    putText(header.notes, fields.notes, kMaxNotesField);
    return header;
}

const RunField* runFields() {
    return fieldTable().fields.data();
}

// `number` must be from 0 to kRunFieldCount - 1. The pointer leads into `record` itself, so
// writing through it changes the record.
char* runFieldMember(RunRecord& record, int number) {
    return reinterpret_cast<char*>(&record) + runFields()[number].memberOffset;
}

// The text must end in a zero. Only spaces at the end go: "AB  " becomes "AB", and a text of
// nothing but spaces becomes empty.
void trimTrailingBlanks(char* text) {
    size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ')
        --n;
    text[n] = 0;
}

} // namespace vokarin
