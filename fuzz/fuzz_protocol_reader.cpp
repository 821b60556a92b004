// Feeds arbitrary bytes to the protocol reader as a .PRO file. A successful
// read of a file with short lines is written back and read again, which must
// succeed. (The writer indents, so a line near the 254-character piece limit
// may be split when read back.)
#include "platform/message_sink.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

class SilentSink : public vokarin::MessageSink {
  public:
    vokarin::MessageAnswer show(const std::string&, vokarin::MessageButtons) override {
        return vokarin::MessageAnswer::Ok;
    }
};

const std::string& workDir() {
    static const std::string dir = [] {
        char pattern[] = "/tmp/fuzz_protocol_XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return dir;
}

bool shortLines(const uint8_t* data, size_t size) {
    size_t length = 0;
    for (size_t i = 0; i < size; ++i) {
        length = data[i] == '\n' ? 0 : length + 1;
        if (length > 200)
            return false;
    }
    return true;
}

void writeBytes(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentSink sink;
    vokarin::setMessageSink(&sink);
    std::string in = workDir() + "/IN.PRO";
    std::string out = workDir() + "/OUT.PRO";
    writeBytes(in, data, size);
    vokarin::Protocol protocol;
    if (vokarin::readProtocol(protocol, "Fuzz", in, "FUZZ")) {
        if (shortLines(data, size) && vokarin::writeProtocol(protocol, out)) {
            vokarin::Protocol again;
            if (!vokarin::readProtocol(again, "Fuzz", out, "FUZZ") &&
                again.error.kind != vokarin::ProtocolErrorKind::StimulusDefined &&
                again.error.kind != vokarin::ProtocolErrorKind::TrialDefined)
                std::abort();
        }
    } else {
        (void)vokarin::protocolErrorMessage(protocol);
    }
    return 0;
}
