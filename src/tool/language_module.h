// The language module: the tool's translations, read with Qt, in a shared
// library that the tool loads only when the chosen language has a
// translation file, so that the built-in texts need no Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vokarin {

// Translates a built-in text (the module's translateText).
using ToolTranslation = std::string (*)(std::string_view builtin);

} // namespace vokarin

// The module's entry point: loads language `index` of the program folder's
// list (once a process) and returns its translation; null when the
// translation does not load, which leaves the built-in texts.
extern "C" vokarin::ToolTranslation vokarin_tool_language(const char* programFolder, int32_t index);
