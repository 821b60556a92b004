/*
 * Checks that text converts between UTF-8 and Windows-1251 without loss where both can hold it,
 * that the lossy and exact conversions differ on the rest, and that letter case is ignored for
 * Cyrillic too.
 */
#include "platform/cp1251.h"

#include <gtest/gtest.h>

using namespace vokarin;

TEST(Cp1251, EveryByteSurvivesARoundTrip) {
    // Zero is left out, so this holds the 255 bytes 1 to 255, among them 0x98, which Windows-1251
    // leaves unassigned and which must still come back unchanged.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(utf8ToCp1251(cp1251ToUtf8(all)), all);
}

TEST(Cp1251, KnownCharacters) {
    struct Case {
        const char* utf8;
        const char* cp1251;
    } cases[] = {
        {"Тест", "\xD2\xE5\xF1\xF2"},
        {"Ёё", "\xA8\xB8"},
        {"№", "\xB9"},
        {"€", "\x88"},
        {"abc", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
        EXPECT_EQ(cp1251ToUtf8(c.cp1251), c.utf8) << c.utf8;
    }
}

TEST(Cp1251, UnmappableAndInvalidInputBecomesReplacement) {
    // The literal is split because "b" is a hex digit and would otherwise join the \xAD escape.
    // The three bytes of one character give one question mark.
    EXPECT_EQ(utf8ToCp1251("a\xE4\xB8\xAD"
                           "b"),
              "a?b");                       // a CJK character
    EXPECT_EQ(utf8ToCp1251("a\xC3"), "a?"); // truncated sequence
    EXPECT_EQ(utf8ToCp1251("\xFF\xFE"), "??");
}

TEST(Cp1251, ExactConversionAndUtf8Validity) {
    struct Case {
        std::string text;
        bool valid;
        std::optional<std::string> exact;
    } cases[] = {
        {"plain", true, "plain"},
        {"Тест 1", true, utf8ToCp1251("Тест 1")},
        {"a\xE4\xB8\xAD", true, std::nullopt},     // valid, but not in the code page
        {"\xD2\xE5\xF1\xF2", false, std::nullopt}, // "Тест" in Windows-1251
        {"a\xC3", false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
        EXPECT_EQ(utf8ToCp1251Exact(c.text), c.exact) << c.text;
    }
}

TEST(Cp1251, CaseFoldingCoversCyrillic) {
    EXPECT_EQ(upperCp1251(utf8ToCp1251("иванов ёж abc")), utf8ToCp1251("ИВАНОВ ЁЖ ABC"));
    EXPECT_TRUE(equalsNoCase(utf8ToCp1251("Сигнал"), utf8ToCp1251("сИГНАЛ")));
    EXPECT_TRUE(equalsNoCase("StimuliList", "stimulilist"));
    EXPECT_FALSE(equalsNoCase("Sound", "Sound1"));
    // Without folding, 'a' (0x61) would sort after 'A' (0x41); folded, the third letter decides.
    EXPECT_LT(compareNoCase("abc", "ABD"), 0);
}
