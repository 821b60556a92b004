// Feeds arbitrary bytes to the .PTL reader.
#include "fuzz_support.h"
#include "protocol/ptl_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Passes the input through a scratch file into a fresh Protocol, and aborts if a loaded result
// holds too many items.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vokarin::fuzz::silenceMessages();
    const std::string path = vokarin::fuzz::scratch().file("T.PTL");
    if (!vokarin::fuzz::writeScratchFile(path, data, size))
        return 0;
    vokarin::Protocol protocol;
    vokarin::PtlReadResult result = vokarin::readPtlFile(protocol, path);
    // Other results pass unchecked; 32767 fonts or text items are accepted, 32768 abort.
    if (result == vokarin::PtlReadResult::Loaded &&
        (protocol.fonts.size() > 0x7FFF || protocol.textItems.size() > 0x7FFF))
        std::abort();
    return 0;
}
