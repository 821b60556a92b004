/*
 * Keeps the list of record numbers behind the rows and decodes one record header at a time for
 * their cells. Fill collects the numbers and stamps the file's size and time, which TableChanged
 * compares later. Fill, CellText and Sort each take a TableHold for the length of their work and
 * read the table only while it is held.
 */
#include "database/record_rows.h"

#include "platform/message_sink.h"
#include "platform/string_table.h"

#include <algorithm>
#include <new>

namespace vokarin {

bool RecordRows::Fill() {
    numbers_.clear();
    decoded_ = 0;
    unavailable_ = false;
    try {
        numbers_.reserve(kMaxListedRecords);
    } catch (const std::bad_alloc&) {
        messageSink().show(loadString(OutOfMemoryPrompt), MessageButtons::Ok);
        return false;
    }
    // Stamped before the numbers are collected, so a change made during the reading shows up in
    // TableChanged instead of being missed.
    Stamp();
    TableHold hold(base_, DbfAccess::ReadShared);
    if (hold.held())
        base_.Collect(numbers_, kMaxListedRecords);
    return true;
}

RecordRows::TableState RecordRows::tableState() const {
    std::error_code error;
    TableState state;
    // Errors are not reported: the calls then yield fixed fallback values, so a file that vanishes
    // compares as changed.
    state.size = std::filesystem::file_size(base_.DatabasePath(), error);
    state.changed = std::filesystem::last_write_time(base_.DatabasePath(), error);
    return state;
}

bool RecordRows::TableChanged() const {
    return tableState() != stamp_;
}

void RecordRows::Stamp() {
    stamp_ = tableState();
}

int RecordRows::RowOf(int32_t number) const {
    auto found = std::find(numbers_.begin(), numbers_.end(), number);
    return found == numbers_.end() ? -1 : static_cast<int>(found - numbers_.begin());
}

const char* RecordRows::CellText(int row, RecordColumn column) {
    const int32_t number = Number(row);
    // The cells of one row share a single decode; 0 in decoded_ forces a new one, as record
    // numbers start at 1.
    if (number != decoded_) {
        try {
            // A table another program keeps is not waited for again for
            // every row: the rows keep the texts read last until a refill.
            if (!unavailable_) {
                TableHold hold(base_, DbfAccess::ReadShared);
                unavailable_ = !hold.held();
                if (hold.held()) {
                    base_.DecodeHeader(number);
                    header_ = base_.Record().header;
                }
            }
        } catch (const FileException& e) {
            messageSink().showFileError(e);
        }
        // A record that did not read is not asked again for every cell.
        decoded_ = number;
    }
    switch (column) {
    case RecordColumn::Subject:
        return header_.subjectName;
    case RecordColumn::Date:
        return header_.date;
    case RecordColumn::Time:
        return header_.time;
    case RecordColumn::TestName:
        return header_.testName;
    case RecordColumn::BirthDate:
        return header_.birthDate;
    case RecordColumn::Sex:
        return header_.sex;
    }
    return "";
}

bool RecordRows::Sort(RecordColumn column) {
    decoded_ = 0;
    TableHold hold(base_, DbfAccess::ReadShared);
    // Without the hold the order stays as it was and the result is false.
    return hold.held() && sortRecords(base_, numbers_, column);
}

} // namespace vokarin
