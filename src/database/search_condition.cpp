#include "database/search_condition.h"

#include "platform/cp1251.h"

#include <cstring>

namespace vokarin {
namespace {

// The decimal number written by the characters at `positions` (0-based), in
// that order, up to the first one that is not a digit.
int32_t digitsKey(std::string_view text, size_t length, std::initializer_list<int> positions) {
    if (text.size() != length)
        return 0;
    int32_t key = 0;
    for (int p : positions) {
        char c = text[p];
        if (c < '0' || c > '9')
            break;
        key = key * 10 + (c - '0');
    }
    return key;
}

// At most `limit` bytes of the field's text.
std::string compileText(std::string_view text, size_t limit) {
    std::string s = upperCp1251(std::string(text.substr(0, limit)));
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

void upperInPlace(char* text) {
    for (; *text; ++text)
        *text = static_cast<char>(upperCp1251(static_cast<unsigned char>(*text)));
}

bool outside(int32_t key, int32_t from, int32_t to) {
    return (from != 0 && key < from) || (to != 0 && key > to);
}

bool lacks(char* member, const std::string& part) {
    if (part.empty())
        return false;
    upperInPlace(member);
    return std::strstr(member, part.c_str()) == nullptr;
}

template <size_t N> void terminate(char (&field)[N]) {
    if (strnlen(field, N) == N)
        field[N - 1] = 0;
}

} // namespace

void terminateTexts(SearchCondition& c) {
    terminate(c.testName);
    terminate(c.dateFrom);
    terminate(c.dateTo);
    terminate(c.timeFrom);
    terminate(c.timeTo);
    terminate(c.subjectName);
    terminate(c.birthFrom);
    terminate(c.birthTo);
    terminate(c.sex);
}

int32_t dateKey(std::string_view text) {
    return digitsKey(text, 10, {6, 7, 8, 9, 3, 4, 0, 1});
}

int32_t timeKey(std::string_view text) {
    return digitsKey(text, 8, {0, 1, 3, 4, 6, 7});
}

SearchFilter SearchFilter::Compile(const SearchCondition& c) {
    SearchFilter f;
    f.testName = compileText(fieldText(c.testName), 63);
    f.subjectName = compileText(fieldText(c.subjectName), 63);
    f.sex = compileText(fieldText(c.sex), 1);
    f.dateFrom = dateKey(fieldText(c.dateFrom));
    f.dateTo = dateKey(fieldText(c.dateTo));
    f.timeFrom = timeKey(fieldText(c.timeFrom));
    f.timeTo = timeKey(fieldText(c.timeTo));
    f.birthFrom = dateKey(fieldText(c.birthFrom));
    f.birthTo = dateKey(fieldText(c.birthTo));
    f.any = !f.testName.empty() || !f.subjectName.empty() || !f.sex.empty() || f.dateFrom ||
            f.dateTo || f.timeFrom || f.timeTo || f.birthFrom || f.birthTo;
    return f;
}

bool SearchFilter::Matches(RunRecord& record) const {
    if (!any)
        return true;
    RunHeader& h = record.header;
    if ((dateFrom || dateTo) && outside(dateKey(fieldText(h.date)), dateFrom, dateTo))
        return false;
    if ((timeFrom || timeTo) && outside(timeKey(fieldText(h.time)), timeFrom, timeTo))
        return false;
    if ((birthFrom || birthTo) && outside(dateKey(fieldText(h.birthDate)), birthFrom, birthTo))
        return false;
    return !lacks(h.testName, testName) && !lacks(h.subjectName, subjectName) && !lacks(h.sex, sex);
}

} // namespace vokarin
