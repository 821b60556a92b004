// VOKARIN.CFG reader: any bytes read without fault, and a list that reads
// writes back to a file that reads as the same list.
#include "platform/file.h"
#include "protocol/test_list.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string scratchPath(const char* name) {
    return "/tmp/fuzz_test_list_" + std::to_string(::getpid()) + "_" + name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vokarin;
    const std::string input = scratchPath("in.cfg");
    const std::string output = scratchPath("out.cfg");
    {
        File f(input, File::Write | File::Create);
        f.write(data, size);
        f.close();
    }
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
    File::removeIfExists(input);
    File::removeIfExists(output);
    return 0;
}
