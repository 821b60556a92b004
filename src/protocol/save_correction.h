// The correction the editor makes before it saves, so that what it writes
// reads back: besides check and correct (names equal byte for byte, text
// items), stimulus and trial names that the reader would refuse or misread
// get new unique names — names equal to an earlier one without regard to
// letter case, empty names, keywords the reader acts on (section and command
// keywords) and names beginning with ";" or a quote.
#pragma once

#include "protocol/protocol.h"

#include <string_view>

namespace vokarin {

// True when `name` cannot stand as a stimulus or trial name in a file.
bool unreadableName(std::string_view name);

// Returns the CorrectionFlags that apply (check_and_correct.h).
unsigned correctForSaving(Protocol& protocol);

} // namespace vokarin
