// Feeds arbitrary bytes to the .PTL reader.
#include "platform/message_sink.h"
#include "protocol/ptl_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Answers Ok at once and drops the text, so a message shown during a read cannot hold up the run.
class SilentSink : public vokarin::MessageSink {
  public:
    vokarin::MessageAnswer show(const std::string&, vokarin::MessageButtons) override {
        return vokarin::MessageAnswer::Ok;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentSink sink;
    static const std::string path = [] {
        // mkdtemp rewrites the X characters in place, so the pattern must be a writable array.
        char pattern[] = "/tmp/fuzz_ptl_XXXXXX";
        return std::string(mkdtemp(pattern)) + "/T.PTL";
    }();
    vokarin::setMessageSink(&sink);
    // Mode "wb" truncates, so nothing of a longer previous input remains.
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    vokarin::Protocol protocol;
    vokarin::PtlReadResult result = vokarin::readPtlFile(protocol, path);
    // Rejected input passes; a loaded protocol may hold at most 32767 fonts and as many text
    // items.
    if (result == vokarin::PtlReadResult::Loaded &&
        (protocol.fonts.size() > 0x7FFF || protocol.textItems.size() > 0x7FFF))
        std::abort();
    return 0;
}
