// LANGUAGE.CFG reader: any bytes read without fault into entries whose items
// keep their limits.
#include "fuzz_support.h"
#include "session/language_list.h"

#include <cstdint>
#include <cstdlib>
#include <string>

// Round trip through disk: the input becomes a scratch file, readLanguageList parses it, and
// abort() reports a broken rule to the fuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vokarin;
    const std::string path = fuzz::scratch().file("LANGUAGE.CFG");
    if (!fuzz::writeScratchFile(path, data, size))
        return 0;
    std::vector<LanguageEntry> entries;
    // Even an empty file must read, since false aborts here.
    if (!readLanguageList(path, entries))
        std::abort();
    // Only displayName may be empty.
    for (const LanguageEntry& e : entries)
        if (e.displayName.size() > kMaxLanguageItem || e.libraryFile.empty() ||
            e.libraryFile.size() > kMaxLanguageItem || e.thirdWord.empty() ||
            e.thirdWord.size() > kMaxLanguageItem)
            std::abort();
    return 0;
}
