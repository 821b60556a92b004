// The lexical rules shared by protocol files, the test list, the language
// list, text-stimulus imports and rule labels.
//
// Blanks are space, tab, line feed and comma. A word runs from the first
// non-blank to the next blank or the end of the line; a semicolon at the start
// of an item begins a comment (no word), inside a word it belongs to the word.
// Quoted text runs from a double quote to the next one; there is none when the
// first non-blank is not a quote, when the character after the opening quote
// is a semicolon or the end of the line, or when the closing quote is missing.
// Words and quoted texts keep at most 255 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vokarin {

class TokenScanner {
  public:
    static constexpr size_t kMaxItem = 255;

    explicit TokenScanner(std::string_view line) : line_(line) {}

    // The next word; false (position unchanged) when there is none. The view
    // points into the line.
    bool nextWord(std::string_view& word);
    bool nextWord(std::string& word);
    // The next quoted text; false (position unchanged) when there is none.
    bool nextQuoted(std::string& text);
    // True when no word or quoted text follows (only blanks or a comment).
    bool atEnd() const;

    // A word as a decimal integer: optional sign, digits up to the first
    // non-digit; no leading digits gives 0. Out-of-range values saturate.
    static int32_t toNumber(std::string_view word);
    static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == ','; }

    // A name (a file name, an identifier) as one word that reads back as it
    // was written: blanks, double quotes and control characters (line ends
    // included) become "_", and so does a ";" at its start.
    static std::string asWord(std::string_view name);
    // A text as quoted text that reads back as it was written: without
    // double quotes and control characters, and without the ";" at its start.
    static std::string asQuotedText(std::string_view text);

  private:
    size_t skipBlanks(size_t from) const;

    std::string_view line_;
    size_t pos_ = 0;
};

} // namespace vokarin
