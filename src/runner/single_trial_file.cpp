/*
 * Formats table rows as fixed-width text and appends them to a new or existing file. The writer
 * opens the file without truncating it, reads through to the end, closes an unfinished last line,
 * then writes one line per row. A FileException from these steps lands in one handler, which
 * aborts the file, shows the error and returns false.
 */
#include "runner/single_trial_file.h"

#include "platform/file.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cstdio>

namespace vokarin {
namespace {

void appendField(std::string& line, unsigned value) {
    char field[16];
    int n = std::snprintf(field, sizeof field, "%8u,", value);
    line.append(field, static_cast<size_t>(n));
}

// Moves to the end of an open file by reading through it; says whether the
// file ends in the middle of a line.
bool readToEnd(StdioFile& file) {
    std::string piece;
    bool openLine = false;
    // A line longer than the limit arrives in several pieces, so the last piece read decides. An
    // empty file yields none and needs no line end.
    while (file.readString(piece, 65536))
        openLine = piece.back() != '\n';
    return openLine;
}

} // namespace

std::string singleTrialLine(const TrialRow& row, int ruleCount) {
    // With 2 rules a line has 2 + 4 x 2 = 10 fields; a negative count leaves just the first two.
    size_t rules = static_cast<size_t>(std::clamp(ruleCount, 0, kTableRules));
    const auto& v = row.values;
    std::string line;
    appendField(line, 0);
    appendField(line, static_cast<uint16_t>(v[TrialRow::kLabel] * v[TrialRow::kValid]));
    for (int block : {TrialRow::kFirstLatency, TrialRow::kSecondLatency, TrialRow::kFirstCount,
                      TrialRow::kSecondCount})
        for (size_t r = 0; r < rules; ++r)
            appendField(line, v[static_cast<size_t>(block) + r]);
    line += '\n';
    return line;
}

bool WriteSingleTrialFile(const std::string& path, std::span<const TrialRow> rows, int ruleCount) {
    StdioFile file;
    try {
        FileException error(FileCause::None, 0, path);
        if (!file.open(path,
                       File::ReadWrite | File::Create | File::NoTruncate | File::ShareExclusive,
                       &error))
            throw error;
        if (readToEnd(file))
            file.writeString("\n");
        for (const TrialRow& row : rows)
            file.writeString(singleTrialLine(row, ruleCount));
        file.close();
        return true;
    } catch (const FileException& e) {
        file.abort();
        messageSink().showFileError(e);
        return false;
    }
}

} // namespace vokarin
