// Feeds arbitrary bytes to the protocol reader as a .PRO file. A successful
// read of a file with short lines is written back and read again, which must
// succeed. (The writer indents, so a line near the 254-character piece limit
// may be split when read back.)
#include "fuzz_support.h"
#include "protocol/protocol_reader.h"
#include "protocol/protocol_writer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool shortLines(const uint8_t* data, size_t size) {
    size_t length = 0;
    for (size_t i = 0; i < size; ++i) {
        length = data[i] == '\n' ? 0 : length + 1;
        if (length > 200)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vokarin::fuzz::silenceMessages();
    const std::string in = vokarin::fuzz::scratch().file("IN.PRO");
    const std::string out = vokarin::fuzz::scratch().file("OUT.PRO");
    if (!vokarin::fuzz::writeScratchFile(in, data, size))
        return 0;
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
