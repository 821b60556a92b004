// A .TXT text-stimulus file from arbitrary bytes, through the text stimuli
// editor's import and export: what is imported, exported and imported again
// must be the same texts, each at most 63 characters.
#include "authoring/text_stimuli_file.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vokarin;
    fuzz::silenceMessages();
    const std::string in = fuzz::scratch().file("IN.TXT");
    const std::string out = fuzz::scratch().file("OUT.TXT");
    if (!fuzz::writeScratchFile(in, data, size))
        return 0;
    const std::optional<TextFileContent> imported = readTextStimuliFile(in);
    if (!imported || imported->error)
        __builtin_trap(); // a file that opens reads whole
    for (const TextLines& row : imported->rows)
        for (const std::string& text : row)
            if (text.size() > kTextLineMax)
                __builtin_trap();
    try {
        writeTextStimuliFile(out, imported->rows);
    } catch (const FileException&) {
        __builtin_trap(); // the scratch folder takes any export
    }
    const std::optional<TextFileContent> again = readTextStimuliFile(out);
    if (!again || again->rows != imported->rows)
        __builtin_trap();
    return 0;
}
