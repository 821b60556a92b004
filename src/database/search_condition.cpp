/*
 * Reduces search conditions and run headers to forms that compare directly, and checks dates and
 * times as typed. Compile turns texts into upper-case parts and dates and times into integer keys,
 * where an empty part or a 0 sets no limit. Matches builds the same keys from a record, so a
 * change to dateKey or timeKey affects both sides alike. typedDate and typedTime return the fixed
 * 10 and 8 character forms those keys require.
 */
#include "database/search_condition.h"

#include "platform/cp1251.h"

#include <cstring>
#include <vector>

namespace vokarin {
namespace {

// The decimal number written by the characters at `positions` (0-based), in
// that order, up to the first one that is not a digit.
int32_t digitsKey(std::string_view text, size_t length, std::initializer_list<int> positions) {
    // In a text of another length the digits are not where `positions` expects them, so it yields
    // 0. Past this test each position lies inside the text.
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
    // The text is cut before its trailing blanks go, so a text of blanks becomes empty and sets no
    // condition. Leading blanks stay and must match.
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
    // Both ends belong to the range. A record whose key is 0 fails as soon as there is a lower
    // limit, but passes an upper limit alone.
    return (from != 0 && key < from) || (to != 0 && key > to);
}

bool lacks(char* member, const std::string& part) {
    // Returns before the member is upper-cased, so texts that are not searched stay as they were.
    // Otherwise the part may stand anywhere in the member.
    if (part.empty())
        return false;
    upperInPlace(member);
    return std::strstr(member, part.c_str()) == nullptr;
}

template <size_t N> void terminate(char (&field)[N]) {
    // No NUL within the array means the text fills it; its last character is then given up for the
    // terminator.
    if (strnlen(field, N) == N)
        field[N - 1] = 0;
}

// `text` without blanks around it.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Splits `text` at any of `separators` into whole numbers whose digit
// counts are within [fewest, most] each; nothing when it does not split so.
std::optional<std::vector<int>>
numberParts(std::string_view text, std::string_view separators,
            std::initializer_list<std::pair<size_t, size_t>> sizes) {
    std::vector<int> parts;
    size_t at = 0;
    for (const auto& [fewest, most] : sizes) {
        // No separator is expected before the first number. Different separators may be mixed, so
        // "5.3-2024" gives 5, 3 and 2024.
        if (!parts.empty()) {
            if (at >= text.size() || separators.find(text[at]) == std::string_view::npos)
                return std::nullopt;
            ++at;
        }
        size_t digits = 0;
        int value = 0;
        // Stops at `most` digits, which also bounds the value. In "123.4.2024" the day ends after
        // 12, and the 3 is then refused as a separator.
        while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < most) {
            value = value * 10 + (text[at++] - '0');
            ++digits;
        }
        if (digits < fewest)
            return std::nullopt;
        parts.push_back(value);
    }
    // Anything left over refuses the whole text: "10:30:15" does not pass as hours and minutes.
    if (at != text.size())
        return std::nullopt;
    return parts;
}

int daysIn(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // `month` must be 1 to 12, as it indexes the array; typedDate checks that before it calls. By
    // the leap rule 2000 has 29 February and 1900 has not.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::string twoDigits(int value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

} // namespace

// An empty string means that nothing was typed, while no value means that the text is not a date;
// callers must tell the two apart.
std::optional<std::string> typedDate(std::string_view text) {
    text = trimmed(text);
    if (text.empty())
        return std::string();
    const std::optional<std::vector<int>> parts =
        numberParts(text, "./-", {{1, 2}, {1, 2}, {4, 4}});
    if (!parts)
        return std::nullopt;
    const int day = (*parts)[0], month = (*parts)[1], year = (*parts)[2];
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysIn(month, year))
        return std::nullopt;
    // Leading zeros are lost in the number, so year 0050 comes back as 50 and is padded again;
    // otherwise the text would be shorter than the ten characters dateKey needs.
    const std::string y = std::to_string(year);
    return twoDigits(day) + "/" + twoDigits(month) + "/" + std::string(4 - y.size(), '0') + y;
}

std::optional<std::string> typedTime(std::string_view text) {
    text = trimmed(text);
    if (text.empty())
        return std::string();
    std::optional<std::vector<int>> parts = numberParts(text, ":", {{1, 2}, {2, 2}, {2, 2}});
    // Seconds may be omitted: "9:05" fails with three parts, splits into two and becomes
    // "09:05:00". The third value must be added before the range check, which reads it.
    if (!parts) {
        parts = numberParts(text, ":", {{1, 2}, {2, 2}});
        if (parts)
            parts->push_back(0);
    }
    if (!parts || (*parts)[0] > 23 || (*parts)[1] > 59 || (*parts)[2] > 59)
        return std::nullopt;
    return twoDigits((*parts)[0]) + ":" + twoDigits((*parts)[1]) + ":" + twoDigits((*parts)[2]);
}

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
    // Year, month, day, so that comparing numbers compares dates: 05/03/2024 gives 20240305. The
    // separators at positions 2 and 5 are not looked at.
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
    // Must cover each criterion: Matches accepts any record at once when this is false, and
    // Collect then does not even read the headers.
    f.any = !f.testName.empty() || !f.subjectName.empty() || !f.sex.empty() || f.dateFrom ||
            f.dateTo || f.timeFrom || f.timeTo || f.birthFrom || f.birthTo;
    return f;
}

bool SearchFilter::Matches(RunRecord& record) const {
    if (!any)
        return true;
    RunHeader& h = record.header;
    // The number ranges come first because they leave the record unchanged. The text tests below
    // stop at the first failure, so a rejected record may be upper-cased only in part.
    if ((dateFrom || dateTo) && outside(dateKey(fieldText(h.date)), dateFrom, dateTo))
        return false;
    if ((timeFrom || timeTo) && outside(timeKey(fieldText(h.time)), timeFrom, timeTo))
        return false;
    if ((birthFrom || birthTo) && outside(dateKey(fieldText(h.birthDate)), birthFrom, birthTo))
        return false;
    return !lacks(h.testName, testName) && !lacks(h.subjectName, subjectName) && !lacks(h.sex, sex);
}

} // namespace vokarin
