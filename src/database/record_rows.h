// The rows of the record browser's list without its window: the record
// numbers that the search collected (4 bytes a row, newest first) and their
// texts, decoded from the table when the list asks for them, one record at a
// time (the row decoded last is kept, so a row's cells cost one read). A
// closed table is opened for each of these reads only (TableHold).
#pragma once

#include "database/record_sort.h"
#include "database/run_base.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace vokarin {

class RecordRows {
  public:
    explicit RecordRows(CRunBase& base) : base_(base) {}

    // Collects the matching records anew (at most kMaxListedRecords). False,
    // with no rows, after message 61475 when there is no room for the
    // numbers.
    bool Fill();
    int Count() const { return static_cast<int>(numbers_.size()); }
    int32_t Number(int row) const { return numbers_[static_cast<size_t>(row)]; }
    // The row that lists record `number`, -1 for none.
    int RowOf(int32_t number) const;
    // The text (Windows-1251) of `column` in `row`. A record that cannot be
    // read gives the texts of the record decoded last, after the message; a
    // table that cannot be opened is not tried again until the next Fill.
    const char* CellText(int row, RecordColumn column);
    // Sorts the rows ascending by `column`; false (rows unchanged) after the
    // message of a file error.
    bool Sort(RecordColumn column);
    // The kept texts are stale (the record was rewritten).
    void Forget() { decoded_ = 0; }
    // Whether the table file changed (size or time of the last change)
    // since the rows were filled or Stamp was called: another station
    // stored, deleted or edited a run.
    bool TableChanged() const;
    // Takes the table's state as seen now (after a write of our own).
    void Stamp();

  private:
    struct TableState {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type changed{};
        bool operator==(const TableState&) const = default;
    };
    TableState tableState() const;

    TableState stamp_{};
    CRunBase& base_;
    std::vector<int32_t> numbers_;
    int32_t decoded_ = 0;
    bool unavailable_ = false; // the table did not open for a row's texts
    RunHeader header_{};
};

} // namespace vokarin
