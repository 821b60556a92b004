// The raw protocol editor's file side: a protocol file read whole, split into
// lines that remember their own line ends, joined back after an edit, saved
// beside and renamed in, and checked by reading it back.
#pragma once

#include <string>
#include <vector>

namespace vokarin {

// A file's text as lines without their ends; ends[i] follows lines[i]. The
// last line has no end ("" when the file ends with a line end).
struct RawLines {
    std::vector<std::string> lines{std::string()};
    std::vector<std::string> ends{std::string()};
};

// Line ends are CR LF and LF.
RawLines splitRawLines(const std::string& bytes);
// The lines joined with "\n", as the editor shows them.
std::string editorTextOf(const RawLines& raw);
// The file's first line end; CR LF when it has none.
std::string usualLineEnd(const RawLines& raw);

// The bytes to save for the edited text (lines joined with "\n"): lines the
// edit did not touch keep their own ends, lines changed in place too, new
// lines take the file's usual end, and the last line gets none, so an
// unedited text gives the file's bytes back.
std::string joinEditedLines(const RawLines& original, const std::string& editedText);

// Reads the whole file; false when it cannot be opened or read (the message
// has been shown: the file-cannot-be-read text, or the file error).
bool readRawProtocolFile(const std::string& path, std::string& bytes);

// Writes beside the file and renames it in; false (with its message shown,
// the old file kept) when that fails.
bool writeRawProtocolFile(const std::string& path, const std::string& bytes);

// Reads the saved file as the test list would. Returns -1 when it reads,
// else the 0-based line of the error, with its message in `message`
// (Windows-1251).
int checkRawProtocolFile(const std::string& path, const std::string& testName,
                         const std::string& workingFolder, std::string& message);

} // namespace vokarin
