/*
 * Table-driven checks of how TokenScanner splits a line into bare words, quoted texts and numbers.
 * Reading moves a scanner along its line, so each scanned row gets a scanner of its own, while
 * toNumber is static and needs none. The quoted-text test also mixes both readers on one scanner.
 */
#include "protocol/token_scanner.h"

#include <gtest/gtest.h>

using vokarin::TokenScanner;

namespace {

std::vector<std::string> words(std::string_view line) {
    TokenScanner s(line);
    std::vector<std::string> out;
    std::string w;
    while (s.nextWord(w))
        out.push_back(w);
    return out;
}

} // namespace

// A semicolon opens a comment only where a word would start, so "a;b" stays one word. Of 300
// letters, 255 are returned and the other 45 are skipped, not given as a second word.
TEST(TokenScanner, WordsAreSeparatedByBlanksAndEndAtAComment) {
    struct Case {
        std::string line;
        std::vector<std::string> words;
    } cases[] = {
        {"  Tone  beep1,beep.wav\n", {"Tone", "beep1", "beep.wav"}},
        {"\t;comment here\n", {}},
        {"Wait 100 ;rest is comment", {"Wait", "100"}},
        {"a;b c", {"a;b", "c"}},
        {",,,x,,", {"x"}},
        {"", {}},
        {std::string(300, 'w'), {std::string(255, 'w')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(words(c.line), c.words) << c.line;
}

TEST(TokenScanner, QuotedText) {
    struct Case {
        std::string line;
        bool found;
        std::string text;
    } cases[] = {
        {"  \"Test, one\" P.PRO dir\n", true, "Test, one"},
        {"\"\" x", true, ""},
        {"\";x\"", false, ""},
        {"\"", false, ""},
        {"\"open", false, ""},
        {"word \"x\"", false, ""},
    };
    for (const Case& c : cases) {
        TokenScanner s(c.line);
        std::string text;
        EXPECT_EQ(s.nextQuoted(text), c.found) << c.line;
        if (c.found) {
            EXPECT_EQ(text, c.text) << c.line;
        }
    }
    // nextQuoted must leave the scanner past the closing quote, or nextWord would not return
    // "file" here.
    TokenScanner s("\"Name\" file folder");
    std::string t, w;
    ASSERT_TRUE(s.nextQuoted(t));
    ASSERT_TRUE(s.nextWord(w));
    EXPECT_EQ(w, "file");
}

// Conversion stops at the first character that is not part of the number, and values beyond 32
// bits clamp to the nearer limit.
TEST(TokenScanner, NumbersConvertLikeTheCLibrary) {
    struct Case {
        const char* word;
        int32_t value;
    } cases[] = {{"42", 42},
                 {"-3", -3},
                 {"+7", 7},
                 {"12ab", 12},
                 {"abc", 0},
                 {"", 0},
                 {"-", 0},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    for (const Case& c : cases)
        EXPECT_EQ(TokenScanner::toNumber(c.word), c.value) << c.word;
}
