// The run table: the database of test runs on the table engine. One
// CRunBase serves one operation (storing a run, one use of the browser,
// choosing the database). It keeps the file open, unshared, only while it
// reads or writes; an operation that only reads opens it read-only and
// shared. Several stations use one table: an opener that finds the table
// held by another station waits for it (TableWait::ForOthers), and the
// browser holds it only for each of its reads and writes (TableHold), so a
// run stored meanwhile reaches the table rather than the recovery table.
//
// Fields are found by name when a table opens, so a table with the 136
// fields in another order, or with more fields, works. Messages go through
// the message sink, questions to the operator are the caller's;
// DecodeRecord, EncodeRecord and AppendRun throw the engine's FileException.
#pragma once

#include "database/base_settings.h"
#include "database/dbf_table.h"
#include "database/run_record.h"
#include "database/search_condition.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vokarin {

// The most record numbers the browser lists.
constexpr int kMaxListedRecords = 32768;

// Whether opening gives up at once when another station holds the table, or
// tries again for up to kTableWaitMilliseconds (the time another station's
// append, read or delete takes, with plenty to spare).
enum class TableWait { No, ForOthers };
constexpr int kTableWaitMilliseconds = 10000;

class CRunBase : public CDbfTable {
  public:
    // `settingsPath` is VKRBASE.CFG (program folder + "VKRBASE.CFG").
    explicit CRunBase(std::string settingsPath);
    ~CRunBase() override;

    // Reads the settings file, opens the database it names (or VKRBASE.DBF
    // beside it; waiting for other stations) and compiles the stored
    // condition. False after a message.
    bool OpenBase();
    // Opens DatabasePath() again after Close, waiting for other stations.
    // False after a message.
    bool Reopen(DbfAccess access);
    // Open / Create with the run fields looked up. False after a message:
    // 61728 for a table without the run fields, 61475 out of memory, the
    // file error otherwise.
    bool OpenRunTable(const std::string& path, DbfAccess access = DbfAccess::ReadWrite,
                      TableWait wait = TableWait::No);
    bool CreateRunTable(const std::string& path);
    // Makes `path` the database: when the file does not exist, asks
    // `createMissing` (with the path as it will be stored; the main menu's
    // command asks the operator 61903) and creates an empty run table; refuses (with a
    // message naming it) a file that is not a run table; then saves the path
    // with an empty condition. False, with VKRBASE.CFG untouched, when
    // `createMissing` declines, the table cannot be made or the file is
    // refused.
    bool ChooseBase(const std::string& path,
                    const std::function<bool(const std::string& path)>& createMissing);

    // Record n into Record(), trailing blanks removed.
    int32_t DecodeRecord(int32_t n);
    // Only the run header of record n into Record() (the scores stay as they
    // were): all that searching and sorting look at.
    int32_t DecodeHeader(int32_t n);
    // Record() as record n (its members' trailing blanks are removed).
    int32_t EncodeRecord(int32_t n);
    // `record` as a new record; returns its number.
    int32_t AppendRun(const RunRecord& record);

    // Builds the filter from `condition`.
    void CompileCondition(const SearchCondition& condition);
    // Compiles `condition`, keeps it and saves it with the database path in
    // the settings file (failures are not reported).
    void AcceptCondition(const SearchCondition& condition);
    // True when Record() passes the filter (upper-cases its texts).
    bool Matches() { return filter_.Matches(record_); }
    // Appends to `numbers` the live records that pass the filter, newest
    // first, at most `maximum`; returns how many. Counted records that the
    // file does not hold (a table cut short, a damaged count) are skipped
    // after an end-of-file message, and the records before them still
    // listed. A file error ends the scan after its message; what was found
    // so far counts. Either way ScanDamaged() is true afterwards.
    int Collect(std::vector<int32_t>& numbers, int maximum);
    bool ScanDamaged() const { return scanDamaged_; }
    // Marks every record of Selection() deleted. False after the message of
    // a file error (the records before it are deleted).
    bool DeleteSelected();

    void Close();

    RunRecord& Record() { return record_; }
    const RunRecord& Record() const { return record_; }
    std::vector<int32_t>& Selection() { return selection_; }
    const std::string& DatabasePath() const { return databasePath_; }
    const SearchCondition& Condition() const { return condition_; }
    const SearchFilter& Filter() const { return filter_; }

  private:
    bool lookUpFields();
    int32_t decodeFields(int32_t n, int count);
    template <class Make> bool openWith(Make&& make);
    void putRecordFields();

    std::string settingsPath_;
    std::string databasePath_;
    SearchCondition condition_{};
    RunRecord record_{};
    std::array<int, kRunFieldCount> fieldIndexes_{};
    SearchFilter filter_;
    std::vector<int32_t> selection_;
    bool scanDamaged_ = false;
};

// Whether the file at `path` opens as a run table now, read-only and shared
// (nothing shown, nothing changed).
bool isRunTable(const std::string& path);

// Keeps a closed CRunBase open for one operation and closes it again at the
// end of the scope, so that other stations can use the table between the
// browser's operations. A table already open is left as it is (an outer
// hold, or a caller that keeps it open itself). When the open fails its
// message has been shown and held() is false.
class TableHold {
  public:
    TableHold(CRunBase& base, DbfAccess access);
    // Closes what it opened; a failing close of a written table shows the
    // file error.
    ~TableHold();
    TableHold(const TableHold&) = delete;
    TableHold& operator=(const TableHold&) = delete;
    bool held() const { return held_; }

  private:
    CRunBase& base_;
    bool opened_ = false;
    bool held_ = false;
};

} // namespace vokarin
