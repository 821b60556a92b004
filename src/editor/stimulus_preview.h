// What the stimulus page's preview shows for its current stimulus: the W x H
// page the presentation screen would show (W x H of the protocol's video
// mode), a file that does not open, or a sound file's format.
#pragma once

#include "devices/bitmap.h"
#include "protocol/protocol.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vokarin {

class FontCache;

struct SoundInfo {
    uint32_t lengthMs = 0;
    uint32_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t bitsPerSample = 0;
};

struct StimulusPreview {
    enum class Content {
        White,      // no stimulus, or one without a picture
        Page,       // `page`, to be stretched into the frame
        CannotOpen, // the file at `path` does not open: "Не могу открыть файл %1."
        TooLarge,   // the picture at `path` is too large to load (and says so)
        Sound,      // `sound`, as text on white
    };
    Content content = Content::White;
    std::optional<Bitmap> page;
    std::string path; // full path (system code page)
    SoundInfo sound;
};

// The preview of stimulus `current` (-1: none). Pictures and sounds are read
// from the working folder (ending in "/"); text stimuli are drawn with
// `fonts`, the protocol's fonts opened.
StimulusPreview stimulusPreview(const Protocol& protocol, int current,
                                const std::string& workingFolderPath, const FontCache* fonts);

// A WAV file's length and format; nothing when it does not open or has no
// data chunk.
std::optional<SoundInfo> readSoundInfo(const std::string& path);

} // namespace vokarin
