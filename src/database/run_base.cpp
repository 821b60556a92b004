/*
 * Opens, searches and changes the run table on top of the table engine. The opening methods go
 * through openWith, which checks the run fields and fills fieldIndexes_; decoding and encoding use
 * those indexes to move texts between the engine's current record and record_, so a table must be
 * open first. A search condition is compiled into filter_, which Collect applies to headers
 * decoded into record_. That member is therefore working space, overwritten by scans and deletions
 * as well. TableHold opens the table for one scope and closes it without losing the selection.
 */
#include "database/run_base.h"

#include "platform/cp1251.h"
#include "platform/message_capture.h"
#include "platform/message_sink.h"
#include "platform/string_table.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <optional>
#include <thread>

namespace vokarin {

CRunBase::CRunBase(std::string settingsPath) : settingsPath_(std::move(settingsPath)) {}

CRunBase::~CRunBase() {
    try {
        Close();
    } catch (const FileException&) {
        // Released; a destructor cannot report.
    }
}

// Drops the selection as well as closing the file. Code that must keep the selection calls
// CDbfTable::Close directly, as lookUpFields and the destructor of TableHold do. The selection
// goes first because closing can throw.
void CRunBase::Close() {
    selection_.clear();
    selection_.shrink_to_fit();
    CDbfTable::Close();
}

bool CRunBase::OpenBase() {
    bool noTablePath = false;
    BaseSettings settings = readBaseSettings(settingsPath_, &noTablePath);
    if (noTablePath) {
        // Its bytes are no name to show: the settings file is named instead.
        databasePath_ = settingsPath_;
        messageSink().show(formatString(utf8ToCp1251(translateText(
                                            "Файл %1 не содержит пути к таблице базы данных.")),
                                        utf8ToCp1251(settingsPath_)),
                           MessageButtons::Ok);
        return false;
    }
    // Path and condition are kept even if the open below fails, so DatabasePath() can still name
    // the table; the filter is built only once the table is open.
    databasePath_ = settings.databasePath;
    condition_ = settings.condition;
    if (!OpenRunTable(databasePath_, DbfAccess::ReadWrite, TableWait::ForOthers))
        return false;
    CompileCondition(condition_);
    return true;
}

// The fields are looked up afresh on each reopening, so indexes from an earlier opening are not
// carried over to a file that changed in between.
bool CRunBase::Reopen(DbfAccess access) {
    return OpenRunTable(databasePath_, access, TableWait::ForOthers);
}

// Capacities include the terminator: a member of 64 bytes accepts a field of up to 63. On refusal
// fieldIndexes_ is partly filled, but the table is closed again, so the indexes are not to be
// used.
bool CRunBase::lookUpFields() {
    const RunField* fields = runFields();
    for (int i = 0; i < kRunFieldCount; ++i) {
        int index = FindField(fields[i].definition.name);
        // A field longer than its member could hold is refused like a
        // missing one.
        if (index < 0 || static_cast<size_t>(FieldLength(index)) >= fields[i].memberCapacity) {
            messageSink().show(loadString(UnexpectedFileFormatPrompt), MessageButtons::Ok);
            CDbfTable::Close();
            return false;
        }
        fieldIndexes_[i] = index;
    }
    return true;
}

// Runs `make` and then the field lookup under one set of handlers, so an exception from either
// releases the table before its message is shown. A false from `make` is passed on without a
// message from here.
template <class Make> bool CRunBase::openWith(Make&& make) {
    try {
        if (!make())
            return false;
        return lookUpFields();
    } catch (const std::bad_alloc&) {
        Abort();
        messageSink().show(loadString(OutOfMemoryPrompt), MessageButtons::Ok);
    } catch (const FileException& e) {
        Abort();
        messageSink().showFileError(e);
    }
    return false;
}

bool CRunBase::OpenRunTable(const std::string& path, DbfAccess access, TableWait wait) {
    using Clock = std::chrono::steady_clock;
    // Set once before the first attempt, so all retries share one limit. The steady clock keeps
    // the wait independent of changes to the system time.
    const Clock::time_point giveUp =
        Clock::now() + std::chrono::milliseconds(kTableWaitMilliseconds);
    return openWith([&] {
        for (;;) {
            try {
                return Open(path, access);
            } catch (const FileException& e) {
                // Waiting helps only against a sharing violation. Other errors, and this one once
                // the time is up, go on to openWith, which shows the message. As the limit is
                // checked after a failure, at least one attempt is made.
                if (wait == TableWait::No || e.cause() != FileCause::SharingViolation ||
                    Clock::now() >= giveUp)
                    throw;
            }
            // The pause keeps the waiting station from using a whole processor; it stands outside
            // the handler, so the exception is already gone while the thread sleeps.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

bool CRunBase::CreateRunTable(const std::string& path) {
    return openWith([&] {
        // Create takes a plain array of definitions, while each RunField also holds the offset and
        // capacity of its member, hence the copy.
        DbfFieldDefinition definitions[kRunFieldCount];
        for (int i = 0; i < kRunFieldCount; ++i)
            definitions[i] = runFields()[i].definition;
        Create(path, definitions, kRunFieldCount);
        return true;
    });
}

namespace {

// Records whose deletion marks one read of the list's scan takes (about
// 100 KB of a run table).
constexpr int32_t kMarkBlock = 64;

// Why the file at `path` is not a run table (what opening it with `access`
// would have shown); nothing when it is one.
std::optional<std::string> runTableProblem(const std::string& path,
                                           DbfAccess access = DbfAccess::ReadWrite) {
    // Must exist before the open: what opening would show the operator is caught here and becomes
    // the returned text.
    ScopedMessageCapture capture;
    CRunBase table("");
    if (table.OpenRunTable(path, access)) {
        table.Abort();
        return std::nullopt;
    }
    return capture.text();
}

} // namespace

bool isRunTable(const std::string& path) {
    // Only read: a read-only file stays as it is.
    return !runTableProblem(path, DbfAccess::ReadShared);
}

bool CRunBase::ChooseBase(const std::string& path,
                          const std::function<bool(const std::string& path)>& createMissing) {
    // Cut before any use, so the file tested, created and stored is the same one. One byte is left
    // over, which the zeroed settings below keep as the terminator.
    std::string chosen = path.substr(0, kBasePathSize - 1);
    // Paths are in the file system's encoding; messages in the code page.
    const std::string shown = utf8ToCp1251(chosen);
    // The trial open does not wait, so a table that another station holds at this moment is
    // refused too, with the sharing error as the reason.
    if (File::exists(chosen)) {
        // A file that is not a run table would lose every run stored in it.
        if (const std::optional<std::string> problem = runTableProblem(chosen)) {
            messageSink().show(formatStringId(NotARunTable, shown, *problem), MessageButtons::Ok);
            return false;
        }
    } else {
        if (!createMissing(chosen))
            return false;
        // A separate object makes the new table, so this one's record and field indexes stay
        // untouched if that fails.
        CRunBase fresh(settingsPath_);
        if (!fresh.CreateRunTable(chosen))
            return false;
        fresh.Abort();
    }
    // Members and settings change only after the last refusal is past. The table is not opened
    // here; that takes a later Reopen or OpenBase.
    databasePath_ = chosen;
    BaseSettings settings{};
    std::memcpy(settings.databasePath, chosen.data(), chosen.size());
    // A new database starts without a search condition.
    condition_ = SearchCondition{};
    CompileCondition(condition_);
    writeBaseSettings(settingsPath_, settings);
    return true;
}

int32_t CRunBase::DecodeRecord(int32_t n) {
    return decodeFields(n, kRunFieldCount);
}

int32_t CRunBase::DecodeHeader(int32_t n) {
    return decodeFields(n, kRunHeaderFieldCount);
}

int32_t CRunBase::decodeFields(int32_t n, int count) {
    // A record that is already current is not read again, so decoding its header and then the
    // whole record costs one read.
    if (n != CurrentRecord())
        ReadRecord(n);
    for (int i = 0; i < count; ++i) {
        char* member = runFieldMember(record_, i);
        GetField(fieldIndexes_[i], member);
        trimTrailingBlanks(member);
    }
    return n;
}

void CRunBase::putRecordFields() {
    for (int i = 0; i < kRunFieldCount; ++i) {
        char* member = runFieldMember(record_, i);
        // The terminator is forced before trimming, which needs a terminated text; Record() is
        // open to callers, who may have filled a member to its last byte.
        member[runFields()[i].memberCapacity - 1] = 0;
        trimTrailingBlanks(member);
        PutField(fieldIndexes_[i], member);
    }
}

int32_t CRunBase::EncodeRecord(int32_t n) {
    // Fields of the table that are not run fields keep what the record holds.
    if (n != CurrentRecord())
        ReadRecord(n);
    putRecordFields();
    return WriteRecord(n);
}

int32_t CRunBase::AppendRun(const RunRecord& record) {
    record_ = record;
    // Clearing must come before the fields are put. It keeps fields of the table that are not run
    // fields from inheriting what the last record read had in them.
    ClearRecord();
    putRecordFields();
    return AppendRecord();
}

void CRunBase::CompileCondition(const SearchCondition& condition) {
    filter_ = SearchFilter::Compile(condition);
}

void CRunBase::AcceptCondition(const SearchCondition& condition) {
    condition_ = condition;
    CompileCondition(condition_);
    // The settings start zeroed and the copy stops one byte short, so the stored path is
    // terminated whatever its length.
    BaseSettings settings{};
    std::strncpy(settings.databasePath, databasePath_.c_str(), kBasePathSize - 1);
    settings.condition = condition_;
    writeBaseSettings(settingsPath_, settings);
}

int CRunBase::Collect(std::vector<int32_t>& numbers, int maximum) {
    int found = 0;
    scanDamaged_ = false;
    try {
        const int32_t readable = ReadableRecordCount();
        // A short file does not stop the scan: it starts at the last record that can be read.
        if (readable < RecordCount()) {
            scanDamaged_ = true;
            messageSink().showFileError(FileException(FileCause::EndOfFile, 0, Path()));
        }
        // The deletion marks are read a block of records at a time, newest
        // first; a record is read whole only when the search needs its header.
        std::vector<char> marks;
        for (int32_t last = readable; last >= 1 && found < maximum; last -= kMarkBlock) {
            // With 150 readable records the blocks are 87 to 150, 23 to 86 and 1 to 22; marks[0]
            // belongs to record `first`.
            const int32_t first = std::max(1, last - kMarkBlock + 1);
            ReadDeletionMarks(first, last - first + 1, marks);
            for (int32_t n = last; n >= first && found < maximum; --n) {
                if (marks[static_cast<size_t>(n - first)] != kDbfLiveMark)
                    continue;
                if (filter_.any) {
                    // Matches works on record_ and upper-cases its texts, so Record() is not fit
                    // for display after a scan until it is decoded again.
                    DecodeHeader(n);
                    if (!Matches())
                        continue;
                }
                numbers.push_back(n);
                ++found;
            }
        }
    } catch (const FileException& e) {
        scanDamaged_ = true;
        messageSink().showFileError(e);
    }
    // Runs after an error too. With no current record, the next decode reads from the file instead
    // of using what the scan left in the buffer.
    ResetCurrentRecord();
    return found;
}

TableHold::TableHold(CRunBase& base, DbfAccess access) : base_(base) {
    // The access asked for has no effect on a table that is already open: it keeps the mode it was
    // opened with.
    if (base_.IsOpen()) {
        held_ = true;
        return;
    }
    opened_ = held_ = base_.Reopen(access);
}

TableHold::~TableHold() {
    if (!opened_)
        return;
    try {
        base_.CDbfTable::Close();
    } catch (const FileException& e) {
        messageSink().showFileError(e);
    }
}

// The table must already be open for writing. An empty selection succeeds without touching the
// file; otherwise Record() ends up holding the last record handled.
bool CRunBase::DeleteSelected() {
    try {
        for (int32_t n : selection_) {
            DecodeRecord(n);
            MarkDeleted(n);
            DecodeRecord(n);
        }
    } catch (const FileException& e) {
        messageSink().showFileError(e);
        return false;
    }
    return true;
}

} // namespace vokarin
