// The language stored for the main menu, for commands that open a window
// without the menu: nothing is asked.
#pragma once

#include <string>

class QTranslator;

namespace vokarin {

// Loads and installs the stored language's translation into `translator`
// when there is one.
void loadStoredLanguage(QTranslator& translator, const std::string& programFolder);

} // namespace vokarin
