// What the stimulus page asks of the tone dialog: edit a tone parameter
// record and, when accepted, give the sound it made. Also the rules for the
// names the dialog accepts.
#pragma once

#include "authoring/tone_params.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vokarin {

class ToneEditor {
  public:
    virtual ~ToneEditor() = default;
    // Edits `record` in place; true on OK, with the sound's interleaved
    // stereo frames in `frames`.
    virtual bool edit(ToneParams& record, std::vector<int16_t>& frames) = 0;
};

enum class ToneFileNameProblem { None, Empty, HasFolder };
// Whether `fileName` can name a sound in the working folder: not empty and
// without a folder part.
ToneFileNameProblem toneFileNameProblem(std::string_view fileName);

} // namespace vokarin
