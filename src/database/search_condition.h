// The search condition of the record browser, as edited and as stored after
// the database path in VKRBASE.CFG, and its compiled form.
//
//   SearchCondition, 462 bytes, zero-terminated zero-padded texts
//   | off | size | member        | longest text |
//   |   0 |   64 | testName      | 63  part of the test name          |
//   |  64 |   12 | dateFrom      | 10  earliest run date DD?MM?YYYY   |
//   |  76 |   12 | dateTo        | 10  latest run date                |
//   |  88 |   10 | timeFrom      | 8   earliest time of day HH?MM?SS  |
//   |  98 |   10 | timeTo        | 8   latest time of day             |
//   | 108 |   64 | subjectName   | 63  part of the subject's name     |
//   | 172 |   16 | birthFrom     | 10  earliest birth date            |
//   | 188 |   16 | birthTo       | 10  latest birth date              |
//   | 204 |    2 | sex           | 1                                  |
//   | 206 |  256 | unused        | zero                               |
#pragma once

#include "database/run_record.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace vokarin {

struct SearchCondition {
    char testName[64];
    char dateFrom[12];
    char dateTo[12];
    char timeFrom[10];
    char timeTo[10];
    char subjectName[64];
    char birthFrom[16];
    char birthTo[16];
    char sex[2];
    char unused[256];
};
static_assert(sizeof(SearchCondition) == 462);

// The text of a stored field: up to its first zero, or the whole field when
// it holds none (a damaged settings file).
template <size_t N> std::string_view fieldText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// Ends every text of `condition` within its field: a field without a zero
// gets one in its last byte. Anything reading the texts as C strings then
// stays inside the field.
void terminateTexts(SearchCondition& condition);

// DD?MM?YYYY -> YYYYMMDD for a text of exactly 10 characters (the separators
// may be anything), reading digits up to the first non-digit; 0 otherwise.
int32_t dateKey(std::string_view text);
// HH?MM?SS -> HHMMSS for a text of exactly 8 characters; 0 otherwise.
int32_t timeKey(std::string_view text);

// A date as people type it -- day, month and four-digit year, the day and
// the month with one or two digits, separated by '.', '/' or '-' ("4.1.2027",
// "04.01.2027", "04/01/2027") -- as the 10 characters "DD/MM/YYYY" that
// dateKey reads; an empty (or blank) text as empty. Nothing for a text that
// is not such a date or not a day of the calendar.
std::optional<std::string> typedDate(std::string_view text);
// A time of day typed as H:MM, HH:MM or HH:MM:SS as "HH:MM:SS"; an empty
// text as empty; nothing for anything else.
std::optional<std::string> typedTime(std::string_view text);

// A condition ready to test records against. Every part is inactive when
// its text is empty or its key is 0.
struct SearchFilter {
    std::string testName; // upper case, trailing blanks removed
    std::string subjectName;
    std::string sex;
    int32_t dateFrom = 0, dateTo = 0;
    int32_t timeFrom = 0, timeTo = 0;
    int32_t birthFrom = 0, birthTo = 0;
    bool any = false; // some part is active

    static SearchFilter Compile(const SearchCondition& condition);
    // True when `record` passes. Upper-cases the record's test name, subject
    // name and sex in place, as the comparison needs.
    bool Matches(RunRecord& record) const;
};

} // namespace vokarin
