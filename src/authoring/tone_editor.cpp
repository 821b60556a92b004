/*
 * Sorts a sound file name into empty, carrying a folder part, or usable; "." and ".." count as
 * folders.
 */
#include "authoring/tone_editor.h"

namespace vokarin {

ToneFileNameProblem toneFileNameProblem(std::string_view fileName) {
    if (fileName.empty())
        return ToneFileNameProblem::Empty;
    if (fileName.find_first_of("/\\") != std::string_view::npos || fileName == "." ||
        fileName == "..")
        return ToneFileNameProblem::HasFolder;
    return ToneFileNameProblem::None;
}

} // namespace vokarin
