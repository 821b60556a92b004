/*
 * Handles a protocol file as raw bytes for editing as text. splitRawLines separates each line from
 * its line end, editorTextOf gives the text with plain "\n", and joinEditedLines compares the
 * edited text with the original lines to give the kept ones their old ends back. Reading and
 * writing report their own errors; checkRawProtocolFile runs the real protocol reader over the
 * saved file and returns its message to the caller.
 */
#include "editor/raw_protocol_text.h"

#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "platform/string_table.h"
#include "protocol/protocol.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_save.h"

#include <algorithm>

namespace vokarin {

// lines and ends have the same length, and the last end is empty: "a\r\nb\n" gives lines "a", "b",
// "" with ends "\r\n", "\n", "". Empty input gives one empty line.
RawLines splitRawLines(const std::string& bytes) {
    RawLines raw;
    raw.lines.clear();
    raw.ends.clear();
    size_t start = 0;
    while (true) {
        const size_t lf = bytes.find('\n', start);
        if (lf == std::string::npos)
            break;
        // The test against start also keeps the index valid when the file begins with "\n".
        const bool crlf = lf > start && bytes[lf - 1] == '\r';
        raw.lines.push_back(bytes.substr(start, lf - start - (crlf ? 1 : 0)));
        raw.ends.push_back(crlf ? "\r\n" : "\n");
        start = lf + 1;
    }
    raw.lines.push_back(bytes.substr(start));
    raw.ends.emplace_back();
    return raw;
}

std::string editorTextOf(const RawLines& raw) {
    std::string text;
    for (size_t i = 0; i < raw.lines.size(); ++i) {
        if (i > 0)
            text += '\n';
        text += raw.lines[i];
    }
    return text;
}

// The first line's end stands for the file; a file of one line has none and gets "\r\n".
std::string usualLineEnd(const RawLines& raw) {
    return raw.ends.empty() || raw.ends.front().empty() ? "\r\n" : raw.ends.front();
}

std::string joinEditedLines(const RawLines& original, const std::string& editedText) {
    // The editor's lines end at "\n" only: a CR before it is the line's own.
    std::vector<std::string> now;
    for (size_t start = 0;;) {
        const size_t lf = editedText.find('\n', start);
        // Without a further "\n" the count is larger than what is left, and substr stops at the
        // end of the text.
        now.push_back(editedText.substr(start, lf - start));
        if (lf == std::string::npos)
            break;
        start = lf + 1;
    }
    const std::vector<std::string>& was = original.lines;
    const size_t common = std::min(was.size(), now.size());
    size_t head = 0;
    while (head < common && was[head] == now[head])
        ++head;
    size_t tail = 0;
    // Limited to what the head left over, so no line is matched twice: with "a", "a" cut to "a",
    // the head takes the one line and the tail stays 0.
    while (tail < common - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    // The end of the file's line that each edited line stands for ("" for a
    // new line). Between the untouched head and tail, equal lines pair up; at
    // a difference, the nearest line ahead that pairs up again tells new
    // lines from deleted ones, and without one the line was changed in place
    // and keeps its end.
    std::vector<std::string> ends(now.size());
    for (size_t j = 0; j < head; ++j)
        ends[j] = original.ends[j];
    for (size_t k = 1; k <= tail; ++k)
        ends[now.size() - k] = original.ends[was.size() - k];
    const size_t wasEnd = was.size() - tail;
    const size_t nowEnd = now.size() - tail;
    constexpr size_t kLookAhead = 64;
    // Lines "b", "q" edited to "x", "b", "y": "b" is found one line ahead, so "x" is new and gets
    // no end here. "b" then pairs with itself, and "y" takes the end of "q".
    for (size_t i = head, j = head; j < nowEnd;) {
        if (i < wasEnd && was[i] == now[j]) {
            ends[j++] = original.ends[i++];
            continue;
        }
        size_t added = 0;
        size_t deleted = 0;
        // The limit bounds the search at each difference. At equal distance an added line is
        // preferred to a deleted one.
        for (size_t k = 1; k <= kLookAhead && added + deleted == 0; ++k) {
            if (i < wasEnd && j + k < nowEnd && now[j + k] == was[i])
                added = k;
            else if (i + k < wasEnd && was[i + k] == now[j])
                deleted = k;
        }
        // Once the original's middle lines are used up, the remaining edited ones are new and are
        // passed one at a time.
        if (added > 0 || i >= wasEnd)
            j += std::max<size_t>(added, 1);
        else if (deleted > 0)
            i += deleted;
        else
            ends[j++] = original.ends[i++];
    }
    const std::string usual = usualLineEnd(original);
    std::string bytes;
    for (size_t j = 0; j < now.size(); ++j) {
        bytes += now[j];
        // An end is empty for a new line, and also for the old last line when text now follows it:
        // "a" edited to "a", "b" is saved as "a\r\nb".
        if (j + 1 < now.size())
            bytes += ends[j].empty() ? usual : ends[j];
    }
    return bytes;
}

bool readRawProtocolFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    File file;
    if (!file.open(resolvePath(path), File::Read)) {
        messageSink().show(formatStringId(CannotReadFile, path), MessageButtons::Ok);
        return false;
    }
    try {
        char buffer[65536];
        size_t count;
        while ((count = file.read(buffer, sizeof buffer)) > 0)
            bytes.append(buffer, count);
        file.close();
        return true;
    } catch (const FileException& e) {
        file.abort();
        // A read that fails midway leaves no partial text with the caller.
        bytes.clear();
        messageSink().showFileError(e);
        return false;
    }
}

bool writeRawProtocolFile(const std::string& path, const std::string& bytes) {
    std::optional<PartialFile> partial = makeProtocolPartial(resolvePath(path));
    if (!partial)
        return false;
    try {
        partial->file().write(bytes.data(), bytes.size());
        // Reached only when the write did not throw.
        partial->commit();
        return true;
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return false;
    }
}

int checkRawProtocolFile(const std::string& path, const std::string& testName,
                         const std::string& workingFolder, std::string& message) {
    Protocol protocol;
    if (readProtocol(protocol, testName, path, workingFolder)) {
        message.clear();
        return -1;
    }
    message = protocolErrorMessage(protocol);
    return std::max(protocol.error.line, 0);
}

} // namespace vokarin
