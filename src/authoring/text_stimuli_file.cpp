/*
 * Converts between lines of quoted texts and arrays of strings, and moves whole files of them.
 * Reading hands each piece taken from the file to the parser and gathers the rows; writing formats
 * row by row into a partial file that is committed last.
 */
#include "authoring/text_stimuli_file.h"

#include "platform/file.h"
#include "platform/partial_file.h"

#include <cerrno>

namespace vokarin {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n';
}

} // namespace

// For the line "ab", "c" x "d" the first two entries become ab and c; the unquoted x then ends the
// loop, so d is not reached.
TextLines parseTextLine(std::string_view line) {
    TextLines lines;
    size_t at = 0;
    for (std::string& text : lines) {
        while (at < line.size() && isBlank(line[at]))
            ++at;
        if (at >= line.size() || line[at] != '"')
            break;
        const size_t start = at + 1;
        if (start < line.size() && line[start] == ';')
            break;
        const size_t close = line.find('"', start);
        if (close == std::string_view::npos)
            break;
        text = line.substr(start, std::min(close - start, kTextLineMax));
        at = close + 1;
    }
    return lines;
}

std::string formatTextLine(const TextLines& lines) {
    std::string out;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (k > 0)
            out += ' ';
        out += '"';
        out += lines[k];
        out += '"';
    }
    out += '\n';
    return out;
}

std::optional<TextFileContent> readTextStimuliFile(const std::string& path) {
    StdioFile file;
    // A failed open gives no value at all, while a later failure gives a value with its error set,
    // so callers have two cases to check.
    if (!file.open(path, File::Read | File::ShareDenyWrite))
        return std::nullopt;
    TextFileContent content;
    try {
        std::string piece;
        while (file.readString(piece, kTextFilePiece))
            content.rows.push_back(parseTextLine(piece));
        file.close();
    } catch (const FileException& e) {
        file.abort();
        content.error = e;
    }
    return content;
}

void writeTextStimuliFile(const std::string& path, const std::vector<TextLines>& rows) {
    PartialFile partial(path);
    StdioFile file(partial.handOver(), File::Write | File::Create | File::ShareExclusive);
    for (const TextLines& row : rows)
        file.writeString(formatTextLine(row));
    // Closing comes before the commit, so an exception from writing or closing leaves the commit
    // unreached.
    file.close();
    partial.commit();
}

} // namespace vokarin
