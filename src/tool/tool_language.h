// The language vokarin-tool prints its messages in: the one chosen for the
// menu (the stored language index), else the one of the user's locale when
// the program folder's LANGUAGE.CFG offers it, else the built-in texts. The
// program folder is $VOKARIN_HOME or the tool's own folder. Built without Qt,
// the tool has no translations and prints the built-in texts.
#pragma once

namespace vokarin {

// Installs that language's translation for every built-in text, for the rest
// of the process.
void useToolLanguage();

} // namespace vokarin
