/*
 * Checks a lookup from Windows-1251 names to numbers that ignores letter case, keeps the first
 * number given to a name, returns -1 for an unknown one and stays correct as it grows.
 */
#include "protocol/name_index.h"

#include <gtest/gtest.h>
#include <string>

using vokarin::NameIndex;

TEST(NameIndex, FindsNamesWithoutRegardToLetterCase) {
    NameIndex index;
    index.add("Tone1", 0);
    index.add("\xcf\xf0\xe8\xec\xe5\xf0", 1); // "Пример"
    // Ё and ё (0xA8 and 0xB8) lie outside the main block of Cyrillic letters, so folding needs a
    // case for them.
    index.add("\xb8\xe6", 2);                 // "ёж"
    index.add("tone1", 3);                    // already present: keeps 0
    struct Case {
        const char* name;
        int index;
    } cases[] = {
        {"Tone1", 0},    {"TONE1", 0},   {"tOnE1", 0}, {"\xcf\xd0\xc8\xcc\xc5\xd0", 1}, // "ПРИМЕР"
        {"\xa8\xc6", 2},                                                                // "ЁЖ"
        {"Tone", -1},    {"Tone10", -1}, {"", -1},     {"\xc5\xc6", -1}, // "ЕЖ": Е is not Ё
    };
    for (const Case& c : cases)
        EXPECT_EQ(index.find(c.name), c.index) << c.name;
}

TEST(NameIndex, KeepsEveryNameAsItGrows) {
    NameIndex index;
    EXPECT_EQ(index.find("S0"), -1);
    for (int i = 0; i < 5000; ++i)
        index.add("S" + std::to_string(i), i);
    // Added with S and looked up with s, so case folding is tested after growth as well.
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(index.find("s" + std::to_string(i)), i);
    EXPECT_EQ(index.find("S5000"), -1);
}
