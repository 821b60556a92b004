// One test run as a record of the run table: the run header (who was tested,
// which test, when, notes) and the scores of up to 16 conditions, all text.
// Each member is one byte longer than its field, so a terminator fits.
//
//   Run header, 490 bytes (shared with the start dialog and the subject card)
//   | off | size | member       | field     | field length |
//   |   0 |    2 | deletionMark | ISDELETE  | 1 (N)        |
//   |   2 |   64 | testName     | INVNAME   | 63           |
//   |  66 |   12 | date         | INVDATE   | 10 DD?MM?YYYY|
//   |  78 |   10 | time         | INVTIME   | 8  HH?MM?SS  |
//   |  88 |  128 | subjectName  | PATNAME   | 63           |
//   | 216 |   16 | birthDate    | PATBORN   | 10           |
//   | 232 |    2 | sex          | PATGENDER | 1            |
//   | 234 |  256 | notes        | INVNOTE   | 255          |
//
//   Then 16 condition blocks of 86 bytes: name 16 (RESNAMEn, 15), then 10
//   each for targets, omissions, errors, first reaction time and its
//   deviation, second reaction time and its deviation (TOTALTRn, OMISSIOn,
//   COMMISSn, FREACTIn, FREACVAn, SREACTIn, SREACVAn, 8 each).
#pragma once

#include "database/dbf_table.h"

#include <cstddef>
#include <string>

namespace vokarin {

constexpr int kConditionBlocks = 16;
constexpr int kRunFieldCount = 136;
constexpr int kRunHeaderFieldCount = 8; // the fields of RunHeader come first

struct RunHeader {
    char deletionMark[2];
    char testName[64];
    char date[12];
    char time[10];
    char subjectName[128];
    char birthDate[16];
    char sex[2];
    char notes[256];
};
static_assert(sizeof(RunHeader) == 490);

struct ConditionBlock {
    char name[16];
    char targets[10];
    char omissions[10];
    char errors[10];
    char rt1[10];
    char rt1Deviation[10];
    char rt2[10];
    char rt2Deviation[10];
};
static_assert(sizeof(ConditionBlock) == 86);

struct RunRecord {
    RunHeader header;
    ConditionBlock conditions[kConditionBlocks];
};
static_assert(sizeof(RunRecord) == 490 + 16 * 86);

// The texts of a run header (Windows-1251), as the application edits them.
// The characters each text of the run header keeps: the lengths of its
// fields in the run table.
constexpr size_t kMaxTestNameField = 63;
constexpr size_t kMaxDateField = 10;
constexpr size_t kMaxTimeField = 8;
constexpr size_t kMaxSubjectField = 63;
constexpr size_t kMaxBirthDateField = 10;
constexpr size_t kMaxSexField = 1;
constexpr size_t kMaxNotesField = 255;

struct RunHeaderFields {
    std::string testName;    // at most 63
    std::string date;        // "%d/%m/%Y", at most 10
    std::string time;        // "%H:%M:%S", at most 8
    std::string subjectName; // at most 63
    std::string birthDate;   // at most 10
    std::string sex;         // "F", "M" or empty before the first run
    std::string notes;       // at most 255

    bool operator==(const RunHeaderFields&) const = default;
};

// The fields as the run header of a run record: each text NUL-terminated,
// cut to the length of its table field; the deletion mark empty.
RunHeader runHeader(const RunHeaderFields& fields);

// One field of the run table and the member of RunRecord that carries it.
struct RunField {
    DbfFieldDefinition definition;
    size_t memberOffset;   // byte offset of the member in RunRecord
    size_t memberCapacity; // terminator included
};

// The 136 fields in table order.
const RunField* runFields();

// The member of `record` that carries field `number` (0-based).
char* runFieldMember(RunRecord& record, int number);

// Removes trailing blanks (0x20 only) in place.
void trimTrailingBlanks(char* text);

} // namespace vokarin
