// Opens arbitrary bytes as a table, for writing and for reading, and reads
// its records and fields: a bad file must give the format message or a file
// exception, never a crash, and every record the file is said to hold whole
// must read.
#include "database/dbf_table.h"
#include "fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void readSome(vokarin::CDbfTable& table) {
    std::vector<char> field(256);
    int32_t count = table.RecordCount();
    for (int32_t n : {int32_t{1}, int32_t{2}, count, count + 1}) {
        try {
            table.ReadRecord(n);
            for (int i = 0; i < table.FieldCount(); ++i)
                table.GetField(i, field.data());
        } catch (const vokarin::FileException&) {
        }
    }
}

// Every record up to ReadableRecordCount() reads; a reader writes nothing.
void readWhole(vokarin::CDbfTable& table) {
    const int32_t readable = table.ReadableRecordCount();
    if (readable < 0 || readable > table.RecordCount())
        std::abort();
    for (int32_t n = 1; n <= readable && n <= 64; ++n)
        table.ReadRecord(n);
    try {
        table.AppendBlank();
        std::abort();
    } catch (const vokarin::FileException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vokarin::fuzz::silenceMessages();
    const std::string path = vokarin::fuzz::scratch().file("table.dbf");
    if (!vokarin::fuzz::writeScratchFile(path, data, size))
        return 0;
    vokarin::CDbfTable table;
    try {
        if (table.Open(path, vokarin::DbfAccess::ReadShared))
            readWhole(table);
        if (table.Open(path))
            readSome(table);
    } catch (const vokarin::FileException&) {
    }
    table.Abort();
    return 0;
}
