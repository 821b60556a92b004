// The raw protocol editor's line handling on arbitrary bytes: the input's
// first part is the file, the rest the text the operator leaves in the editor
// (split at the first 0xFF 0x00 pair; the whole input is the file when there
// is none). An unedited text saves the file's bytes back; an edited one saves
// exactly the edited lines, each line end a CR LF or a LF.
#include "editor/raw_protocol_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vokarin;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find(std::string("\xFF\0", 2));
    const std::string file = input.substr(0, cut);
    const RawLines raw = splitRawLines(file);
    if (raw.lines.size() != raw.ends.size() || !raw.ends.back().empty())
        __builtin_trap();
    if (joinEditedLines(raw, editorTextOf(raw)) != file)
        __builtin_trap();
    if (cut == std::string::npos)
        return 0;
    // The editor's text has "\n" line ends only.
    std::string edited = input.substr(cut + 2);
    std::erase(edited, '\r');
    const std::string saved = joinEditedLines(raw, edited);
    if (editorTextOf(splitRawLines(saved)) != edited)
        __builtin_trap();
    for (const std::string& end : splitRawLines(saved).ends)
        if (end != "\r\n" && end != "\n" && !end.empty())
            __builtin_trap();
    return 0;
}
