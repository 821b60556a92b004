// The step the editor runs before saving a protocol: duplicate names get new
// unique ones and every Text stimulus gets a text item of its own.
#pragma once

#include "protocol/protocol.h"

namespace vokarin {

enum CorrectionFlags : unsigned {
    kRenamedStimulus = 1, // a stimulus got a new name
    kRenamedTrial = 2,    // a trial got a new name
    kCreatedTextItem = 4, // a text item was created
};

// Stimuli and trials whose names equal an earlier one byte for byte (letter
// case counts) are renamed; the n-th Text stimulus gets text index n, a text
// item (and the default font) being created when missing; surplus text items
// are dropped. Returns the CorrectionFlags that apply.
unsigned checkAndCorrect(Protocol& protocol);

} // namespace vokarin
