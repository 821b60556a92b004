/*
 * Builds one small row per record number, sorts the rows and copies their numbers back, so that a
 * comparison touches no file. rowOf takes the sort key from the header that DecodeHeader has just
 * put in the base's shared Record(), and isTextColumn decides which of the row's two keys the
 * comparison reads, so both must agree on the column. The caller's list is written only after
 * decoding and sorting are done.
 */
#include "database/record_sort.h"

#include "platform/message_sink.h"

#include <algorithm>
#include <string>

namespace vokarin {
namespace {

struct SortRow {
    int32_t number;
    int32_t key;      // date and time columns
    std::string text; // text columns
};

bool isTextColumn(RecordColumn c) {
    return c == RecordColumn::Subject || c == RecordColumn::TestName || c == RecordColumn::Sex;
}

SortRow rowOf(const RunHeader& h, int32_t number, RecordColumn column) {
    switch (column) {
    case RecordColumn::Subject:
        return {number, 0, h.subjectName};
    case RecordColumn::Date:
        return {number, dateKey(h.date), {}};
    case RecordColumn::Time:
        return {number, timeKey(h.time), {}};
    case RecordColumn::TestName:
        return {number, 0, h.testName};
    case RecordColumn::BirthDate:
        return {number, dateKey(h.birthDate), {}};
    case RecordColumn::Sex:
        return {number, 0, h.sex};
    }
    // A value outside the enum gives every row the same key, so the stable sort keeps the list's
    // order.
    return {number, 0, {}};
}

unsigned char lowerLatin(char c) {
    auto u = static_cast<unsigned char>(c);
    // Adding 32 turns 'A' (65) into 'a' (97). The unsigned result keeps bytes from 128 up after
    // ASCII even where char is signed.
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + 32) : u;
}

} // namespace

int compareLatinNoCase(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = lowerLatin(a[i]), cb = lowerLatin(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // The common part is equal here, so the shorter text comes first: "Ann" against "anna" gives
    // -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool sortRecords(CRunBase& base, std::vector<int32_t>& numbers, RecordColumn column) {
    std::vector<SortRow> rows;
    rows.reserve(numbers.size());
    try {
        for (int32_t n : numbers) {
            base.DecodeHeader(n);
            // The row needs its own copy of the text, because the next DecodeHeader overwrites
            // Record().
            rows.push_back(rowOf(base.Record().header, n, column));
        }
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return false;
    }
    if (isTextColumn(column))
        std::stable_sort(rows.begin(), rows.end(), [](const SortRow& a, const SortRow& b) {
            return compareLatinNoCase(a.text, b.text) < 0;
        });
    else
        std::stable_sort(rows.begin(), rows.end(),
                         [](const SortRow& a, const SortRow& b) { return a.key < b.key; });
    for (size_t i = 0; i < rows.size(); ++i)
        numbers[i] = rows[i].number;
    return true;
}

} // namespace vokarin
