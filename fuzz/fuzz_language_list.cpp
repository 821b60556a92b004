// LANGUAGE.CFG reader: any bytes read without fault into entries whose items
// keep their limits.
#include "app/language_list.h"
#include "platform/file.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Writes the input to a scratch file named after the process id, reads it back as a language list
// and checks each entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vokarin;
    const std::string path = "/tmp/fuzz_language_list_" + std::to_string(::getpid()) + ".cfg";
    {
        // The inner block ends the writer's life before the reader opens the same path.
        File f(path, File::Write | File::Create);
        f.write(data, size);
        f.close();
    }
    std::vector<LanguageEntry> entries;
    // A readable file must be accepted whatever its bytes, so false counts as a failure.
    if (!readLanguageList(path, entries))
        std::abort();
    // The display name may be empty; the other two items may not.
    for (const LanguageEntry& e : entries)
        if (e.displayName.size() > kMaxLanguageItem || e.libraryFile.empty() ||
            e.libraryFile.size() > kMaxLanguageItem || e.thirdWord.empty() ||
            e.thirdWord.size() > kMaxLanguageItem)
            std::abort();
    File::removeIfExists(path);
    return 0;
}
