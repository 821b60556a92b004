// Opens arbitrary bytes as a table and reads its records and fields: a bad
// file must give the format message or a file exception, never a crash.
#include "database/dbf_table.h"
#include "platform/message_sink.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Answers each message at once, so that a bad file's format message does not hold up the run.
class SilentSink : public vokarin::MessageSink {
  public:
    vokarin::MessageAnswer show(const std::string&, vokarin::MessageButtons) override {
        return vokarin::MessageAnswer::Ok;
    }
    void showFileError(const vokarin::FileException&) override {}
};

// The process id keeps fuzzers running side by side off each other's file; within a process each
// input overwrites the last.
const std::string& scratchPath() {
    static const std::string path = "/tmp/fuzz_dbf_table_" + std::to_string(::getpid()) + ".dbf";
    return path;
}

void readAll(vokarin::CDbfTable& table) {
    std::vector<char> field(256);
    int32_t count = table.RecordCount();
    // Tries the first two records, the last and one past the end; an empty table gets 0 and 1 as
    // well. The try sits inside the loop so that one unreadable record does not keep the others
    // from being tried.
    for (int32_t n : {int32_t{1}, int32_t{2}, count, count + 1}) {
        try {
            table.ReadRecord(n);
            for (int i = 0; i < table.FieldCount(); ++i)
                table.GetField(i, field.data());
        } catch (const vokarin::FileException&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentSink sink;
    vokarin::setMessageSink(&sink);
    FILE* f = std::fopen(scratchPath().c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    vokarin::CDbfTable table;
    try {
        if (table.Open(scratchPath()))
            readAll(table);
    } catch (const vokarin::FileException&) {
    }
    // Reached after a refused open and after an exception as well, since both are handled above.
    table.Abort();
    return 0;
}
