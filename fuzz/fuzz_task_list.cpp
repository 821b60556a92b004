// VOKARIN.CFG reader: any bytes read without fault, and a list that reads
// writes back to a file that reads as the same list.
#include "fuzz_support.h"
#include "protocol/task_list.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vokarin;
    const std::string input = fuzz::scratch().file("in.cfg");
    const std::string output = fuzz::scratch().file("out.cfg");
    if (!fuzz::writeScratchFile(input, data, size))
        return 0;
    TestList list;
    if (list.read(input)) {
        for (const TestEntry& e : list.entries())
            if (e.name.size() > 255 || e.protocolFile.empty() || e.folder.empty())
                std::abort();
        if (!list.write(output))
            std::abort();
        TestList again;
        if (!again.read(output) || again.entries() != list.entries())
            std::abort();
    } else if (list.count() != 0) {
        std::abort();
    }
    return 0;
}
