#include "authoring/tone_editor.h"

namespace vokarin {

std::string tokenName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == ' ' || c == '\t' || c == ',')
            c = '_';
    return out;
}

ToneFileNameProblem toneFileNameProblem(std::string_view fileName) {
    if (fileName.empty())
        return ToneFileNameProblem::Empty;
    if (fileName.find_first_of("/\\") != std::string_view::npos || fileName == "." ||
        fileName == "..")
        return ToneFileNameProblem::HasFolder;
    return ToneFileNameProblem::None;
}

} // namespace vokarin
