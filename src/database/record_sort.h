// Sorting the browser's records list by one of its columns.
#pragma once

#include "database/run_base.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vokarin {

// The records list's columns, in their order.
enum class RecordColumn : int {
    Subject = 0,
    Date = 1,
    Time = 2,
    TestName = 3,
    BirthDate = 4,
    Sex = 5,
};

// Text columns compare without regard to the case of Latin letters; other
// bytes (Cyrillic letters among them) compare by their code.
int compareLatinNoCase(std::string_view a, std::string_view b);

// Sorts `numbers` ascending by `column`, as comparing the decoded records
// pairwise would, but decoding each record once. Equal keys keep their
// order. A file error leaves `numbers` unchanged and returns false after its
// message.
bool sortRecords(CRunBase& base, std::vector<int32_t>& numbers, RecordColumn column);

} // namespace vokarin
