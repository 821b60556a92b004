/*
 * Loads the list of tests from a text file, changes it in memory and saves it again. Reading
 * passes the file piece by piece to the line parser, and complete entries join the vector that the
 * editing methods and the path lookup share. Saving writes that vector to a partial file and
 * commits it at the end. The editing methods do not save, so a change reaches the disk with the
 * next write.
 */
#include "protocol/task_list.h"
#include "platform/partial_file.h"

#include "platform/file.h"
#include "platform/message_sink.h"
#include "platform/path_resolve.h"
#include "protocol/token_scanner.h"

namespace vokarin {
namespace {

enum class LineKind { Skipped, Entry, Incomplete };

// A third word after the folder is not looked at, so a line with extra words is still an Entry. On
// Incomplete the entry may be partly filled.
LineKind parseLine(const std::string& line, TestEntry& entry) {
    TokenScanner scanner(line);
    if (!scanner.nextQuoted(entry.name))
        return LineKind::Skipped;
    if (!scanner.nextWord(entry.protocolFile) || !scanner.nextWord(entry.folder))
        return LineKind::Incomplete;
    return LineKind::Entry;
}

} // namespace

bool TestList::read(const std::string& path) {
    StdioFile file;
    if (!file.open(path, File::Read | File::ShareDenyWrite)) {
        entries_.clear();
        return false;
    }
    try {
        std::string piece;
        while (file.readString(piece, kLinePiece)) {
            TestEntry entry;
            switch (parseLine(piece, entry)) {
            case LineKind::Skipped:
                break;
            case LineKind::Entry:
                entries_.push_back(std::move(entry));
                break;
            case LineKind::Incomplete:
                file.abort();
                // This also drops entries that were in the list before the call.
                entries_.clear();
                return false;
            }
        }
        file.close();
    } catch (const FileException& e) {
        file.abort();
        entries_.clear();
        messageSink().showFileError(e);
        return false;
    }
    return true;
}

bool TestList::write(const std::string& path) const {
    std::optional<PartialFile> partial;
    try {
        partial.emplace(path);
    } catch (const FileException&) {
        return false; // not made: the caller says the list cannot be written
    }
    StdioFile file;
    if (!file.open(partial->handOver(), File::Write | File::Create | File::ShareExclusive))
        return false;
    try {
        for (const TestEntry& e : entries_)
            file.writeString("\"" + e.name + "\" " + e.protocolFile + " " + e.folder + "\n");
        // Closing comes before the commit, so an error raised on closing skips the commit.
        file.close();
        partial->commit();
    } catch (const FileException& e) {
        file.abort();
        messageSink().showFileError(e);
        return false;
    }
    return true;
}

void TestList::append(TestEntry entry) {
    entries_.push_back(std::move(entry));
}

void TestList::set(size_t i, std::optional<std::string> name,
                   std::optional<std::string> protocolFile, std::optional<std::string> folder) {
    TestEntry& e = entries_.at(i);
    // An empty string that is given does replace the field; nullopt keeps it.
    if (name)
        e.name = std::move(*name);
    if (protocolFile)
        e.protocolFile = std::move(*protocolFile);
    if (folder)
        e.folder = std::move(*folder);
}

void TestList::insert(size_t i, TestEntry entry) {
    if (i >= entries_.size())
        entries_.push_back(std::move(entry));
    else
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i), std::move(entry));
}

void TestList::remove(size_t i) {
    // Called for its range check: at() throws for a bad position, while erase() would be undefined
    // there.
    entries_.at(i);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
}

std::string TestList::protocolPath(const std::string& programFolder, size_t i) const {
    const TestEntry& e = entries_.at(i);
    return resolveName(programFolder, e.folder + "\\" + e.protocolFile);
}

} // namespace vokarin
