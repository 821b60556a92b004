// `vokarin edit-texts FILE.PRO [--new]`: the text stimuli editor on a
// protocol read as the test list reads it (name and working folder = the
// file's title). After an apply, Text stimuli are added for new text items as
// the stimulus page adds them, and the protocol is saved as the editor saves
// it (corrected, then the .PRO and .PTL written beside and renamed in).
#pragma once

#include "protocol/protocol.h"

#include <cstdio>
#include <functional>
#include <string>

namespace vokarin {

// Runs the editor on `protocol` with the new-test flag; true when it applied.
using TextEditorRun = std::function<bool(Protocol& protocol, bool newTest)>;

// 0 saved (prints "saved PATH" on `out`); 1 nothing applied, unreadable
// (the reader's message through the message sink) or not saved.
int editTextsFile(const std::string& path, bool newTest, const TextEditorRun& editor,
                  std::FILE* out);

} // namespace vokarin
