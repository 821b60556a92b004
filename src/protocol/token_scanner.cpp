/*
 * Cuts a line into words and quoted texts, and cleans names and texts so that they can be read
 * back the same way. The scanner keeps one position in the line, which moves past an item once it
 * has been read and stays put on failure, so a caller can try one kind of item and then the other.
 */
#include "protocol/token_scanner.h"

#include <algorithm>
#include <limits>

namespace vokarin {

namespace {

bool isControl(char c) {
    // Where char is signed, Cyrillic bytes are negative and would pass for control characters
    // without the cast.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

} // namespace

std::string TokenScanner::asWord(std::string_view name) {
    std::string word(name);
    for (char& c : word)
        if (isBlank(c) || c == '"' || isControl(c))
            c = '_';
    if (!word.empty() && word.front() == ';')
        word.front() = '_';
    return word;
}

std::string TokenScanner::asQuotedText(std::string_view text) {
    std::string quoted(text);
    // Runs before the semicolons are stripped, because removing a quote can bring one to the
    // front: ";x after a leading quote becomes x.
    std::erase_if(quoted, [](char c) { return c == '"' || isControl(c); });
    const size_t first = quoted.find_first_not_of(';');
    quoted.erase(0, first == std::string::npos ? quoted.size() : first);
    return quoted;
}

size_t TokenScanner::skipBlanks(size_t from) const {
    while (from < line_.size() && isBlank(line_[from]))
        ++from;
    return from;
}

bool TokenScanner::nextWord(std::string_view& word) {
    size_t start = skipBlanks(pos_);
    if (start >= line_.size() || line_[start] == ';')
        return false;
    size_t end = start;
    while (end < line_.size() && !isBlank(line_[end]))
        ++end;
    word = line_.substr(start, std::min(end - start, kMaxItem));
    // The position passes the whole word even when it was cut to kMaxItem, so the rest is not
    // taken for the next word.
    pos_ = end;
    return true;
}

bool TokenScanner::nextWord(std::string& word) {
    std::string_view view;
    if (!nextWord(view))
        return false;
    word.assign(view);
    return true;
}

bool TokenScanner::nextQuoted(std::string& text) {
    size_t start = skipBlanks(pos_);
    if (start >= line_.size() || line_[start] != '"')
        return false;
    size_t first = start + 1;
    if (first >= line_.size() || line_[first] == ';' || line_[first] == '\n')
        return false;
    size_t close = line_.find('"', first);
    if (close == std::string_view::npos)
        return false;
    text.assign(line_.substr(first, close - first).substr(0, kMaxItem));
    pos_ = close + 1;
    return true;
}

bool TokenScanner::atEnd() const {
    size_t start = skipBlanks(pos_);
    return start >= line_.size() || line_[start] == ';';
}

int32_t TokenScanner::toNumber(std::string_view word) {
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) {
        negative = word[i] == '-';
        ++i;
    }
    int64_t value = 0;
    // One above the int32 maximum, so that -2147483648 survives the negation. Clamping at each
    // digit keeps the 64-bit value from overflowing: 3000000000 ends as 2147483647, and
    // -3000000000 as -2147483648.
    constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = value * 10 + (word[i] - '0');
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

} // namespace vokarin
