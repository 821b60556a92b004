// The installed tests: an ordered list of entries (name, protocol file,
// working folder), kept in VOKARIN.CFG in the program folder. Positions are
// 0-based here; the synchronisation link counts them from 1.
//
// VOKARIN.CFG is Windows-1251 text, one entry per line:
//   "<test name>" <protocol file> <folder>
// read with the shared token rules in pieces of at most 1022 characters. A
// line whose first item is not quoted text (empty, comment) is skipped; a
// quoted name without both words makes the whole list unreadable.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vokarin {

struct TestEntry {
    std::string name;         // shown to the operator
    std::string protocolFile; // relative to the working folder
    std::string folder;       // relative to the program folder

    bool operator==(const TestEntry&) const = default;
};

class TestList {
  public:
    static constexpr size_t kLinePiece = 1022;

    // Appends one entry per valid line of the file at `path`. Fails, with the
    // list emptied, when the file cannot be opened, when an entry lacks its
    // protocol file or folder, or when reading throws (the file error is then
    // shown through the message sink).
    bool read(const std::string& path);
    // Replaces the file at `path` by all entries in order. The entries go to
    // a file beside it that is renamed into place, so a failed write leaves
    // the previous list as it was. A file error is shown through the message
    // sink; a file that cannot be created fails silently.
    bool write(const std::string& path) const;

    size_t count() const { return entries_.size(); }
    const TestEntry& entry(size_t i) const { return entries_.at(i); }
    const std::vector<TestEntry>& entries() const { return entries_; }

    void append(TestEntry entry);
    // Changes the fields of entry i that are given.
    void set(size_t i, std::optional<std::string> name, std::optional<std::string> protocolFile,
             std::optional<std::string> folder);
    // Inserts before position i; at or past the end appends.
    void insert(size_t i, TestEntry entry);
    void remove(size_t i);
    void clear() { entries_.clear(); }

    // The protocol file of entry i as a path to open: program folder + folder
    // + "\" + protocol file, with Windows separators and letter case resolved.
    std::string protocolPath(const std::string& programFolder, size_t i) const;

  private:
    std::vector<TestEntry> entries_;
};

} // namespace vokarin
