// The .TXT file of text stimuli, through which the text stimuli editor
// imports and exports texts: one stimulus a line (Windows-1251, CR LF when
// written), up to eight texts a line, each between double quotes, separated
// by any mix of blanks, tabs and commas. The k-th text is line k.
//
// Reading a line stops at the first text that is missing or cannot be read:
// no opening quote, no closing quote before the line's end, or ';' right
// after the opening quote; the lines not read stay empty. There is no escape
// for a quote inside a text. A text keeps its first 63 characters; a longer
// one (even over 255) is cut and the line goes on after its closing quote.
// A line of more than 2046 characters is read in pieces, each piece a line.
//
// Written lines hold eight texts: "%s" "%s" ... "%s" (empty ones as "").
#pragma once

#include "platform/file_exception.h"
#include "protocol/protocol.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vokarin {

using TextLines = std::array<std::string, kTextLines>;

constexpr size_t kTextFilePiece = 2046; // characters of a line read at once
constexpr size_t kTextLineMax = 63;     // characters kept of a text

// The texts of one line (its line feed, if any, is ignored).
TextLines parseTextLine(std::string_view line);
// One written line, with its "\n".
std::string formatTextLine(const TextLines& lines);

struct TextFileContent {
    std::vector<TextLines> rows;        // the lines read, also before an error
    std::optional<FileException> error; // a failure while reading
};

// Reads a whole file; nothing when it cannot be opened.
std::optional<TextFileContent> readTextStimuliFile(const std::string& path);

// Writes the rows beside `path` and renames the file into place; throws
// FileException when a step fails (the old file, if any, is kept).
void writeTextStimuliFile(const std::string& path, const std::vector<TextLines>& rows);

} // namespace vokarin
