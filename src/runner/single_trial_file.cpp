#include "runner/single_trial_file.h"

#include "platform/file.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace vokarin {
namespace {

void appendField(std::string& line, unsigned value) {
    char field[16];
    int n = std::snprintf(field, sizeof field, "%8u,", value);
    line.append(field, static_cast<size_t>(n));
}

// Whether an open file of `length` bytes ends in the middle of a line.
bool endsInsideLine(File& file, uint64_t length) {
    if (length == 0)
        return false;
    char last = 0;
    file.seek(static_cast<int64_t>(length) - 1, File::SeekFrom::Begin);
    return file.read(&last, 1) == 1 && last != '\n';
}

// Puts the file back as it was before a failed append: cut to its old
// length, or removed when the append made it.
void undoAppend(File& file, const std::string& path, bool made, uint64_t length) noexcept {
    try {
        if (file.isOpen() && !made)
            file.setLength(length);
    } catch (const FileException&) {
        // Nothing more can be done; the error that failed the append is shown.
    }
    file.abort();
    if (made)
        File::removeIfExists(path);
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
    std::string text;
    for (const TrialRow& row : rows) {
        std::string line = singleTrialLine(row, ruleCount);
        line.insert(line.size() - 1, 1, '\r');
        text += line;
    }
    File file;
    const bool made = !File::exists(path);
    uint64_t length = 0;
    try {
        FileException error(FileCause::None, 0, path);
        if (!file.open(path,
                       File::ReadWrite | File::Create | File::NoTruncate | File::ShareExclusive,
                       &error))
            throw error;
        length = file.length();
        if (endsInsideLine(file, length))
            text.insert(0, "\r\n");
        file.seek(0, File::SeekFrom::End);
        file.write(text.data(), text.size());
        file.flush();
        file.close();
        return true;
    } catch (const FileException& e) {
        // Nothing half-written stays behind.
        if (file.isOpen())
            undoAppend(file, path, made, length);
        messageSink().showFileError(e);
        return false;
    }
}

} // namespace vokarin
