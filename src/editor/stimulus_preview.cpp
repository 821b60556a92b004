/*
 * Works out what the preview has to show for one stimulus, without drawing on any widget.
 * stimulusPreview chooses by the content of the stimulus's kind: pictures and texts become a page
 * in the size of the video mode, sounds become their format data. Failures are returned as preview
 * contents, not thrown or reported here, and a default StimulusPreview means plain white.
 */
#include "editor/stimulus_preview.h"

#include "devices/compositor.h"
#include "devices/display_stimulus.h"
#include "devices/image_file.h"
#include "devices/wav_file.h"
#include "platform/path_resolve.h"
#include "protocol/protocol_edit.h"
#include "protocol/stimulus_kind_table.h"
#include "protocol/vocabulary.h"

namespace vokarin {
namespace {

Colour borderOf(const Protocol& protocol) {
    // A colour index outside the palette falls back to entry 15, so the lookup stays within the
    // table.
    const int index = protocol.borderColour >= 0 && protocol.borderColour < kPaletteSize
                          ? protocol.borderColour
                          : 15;
    const PaletteColour& c = kBorderPalette[index];
    return Colour{c.red, c.green, c.blue};
}

StimulusPreview cannotOpen(const std::string& path) {
    StimulusPreview preview;
    preview.content = StimulusPreview::Content::CannotOpen;
    preview.path = path;
    return preview;
}

// Without a page the content stays White, so Content::Page is set only together with a bitmap; the
// widget dereferences it unchecked.
StimulusPreview pagePreview(std::optional<Bitmap> page) {
    StimulusPreview preview;
    if (page) {
        preview.content = StimulusPreview::Content::Page;
        preview.page = std::move(page);
    }
    return preview;
}

StimulusPreview imagePreview(const Protocol& protocol, const std::string& path, int width,
                             int height) {
    std::optional<Bitmap> picture = loadImageFile(resolvePath(path));
    if (!picture) {
        StimulusPreview failed = cannotOpen(path);
        // Size is asked about only after loading failed; the path set by cannotOpen is kept for
        // both messages.
        if (imageFileTooLarge(resolvePath(path)))
            failed.content = StimulusPreview::Content::TooLarge;
        return failed;
    }
    const Colour border = borderOf(protocol);
    std::optional<Bitmap> page = Bitmap::make(width, height, border);
    if (page)
        placeOnPage(*page, *picture, protocol.placement, border);
    return pagePreview(std::move(page));
}

} // namespace

std::optional<SoundInfo> readSoundInfo(const std::string& path) {
    WaveReadFile wave;
    if (OpenWaveRead(resolvePath(path), wave) != WavCode::Ok)
        return std::nullopt;
    RiffChunk data;
    // The result is kept and not acted on at once, so that the file is closed on both outcomes.
    // The format is copied before the close, and the values are discarded if no data chunk was
    // found.
    const WavCode found = FindWaveData(wave, data);
    SoundInfo info;
    info.lengthMs = waveLengthMs(data.size, wave.format);
    info.channels = wave.format.channels;
    info.sampleRate = wave.format.samplesPerSec;
    info.bitsPerSample = wave.format.bitsPerSample;
    CloseWaveRead(wave);
    if (found != WavCode::Ok)
        return std::nullopt;
    return info;
}

StimulusPreview stimulusPreview(const Protocol& protocol, int current,
                                const std::string& workingFolderPath, const FontCache* fonts) {
    if (current < 0 || static_cast<size_t>(current) >= protocol.stimuli.size())
        return {};
    const Stimulus& stimulus = protocol.stimuli[current];
    const VideoModeGeometry mode = videoModeGeometry(protocol.videoMode);
    // Built for each kind, but only the picture and wave cases use it.
    const std::string path = resolveName(workingFolderPath, stimulus.file);
    switch (contentOf(stimulus.kind)) {
    case StimulusContent::Picture:
        return imagePreview(protocol, path, mode.width, mode.height);
    case StimulusContent::TextPage: {
        const TextItem* item = textItemOf(protocol, stimulus);
        if (!item)
            return {};
        return pagePreview(
            renderTextPage(*item, fonts, borderOf(protocol), mode.width, mode.height));
    }
    case StimulusContent::Wave: {
        // A file that does not open and one without a data chunk both end as CannotOpen.
        std::optional<SoundInfo> info = readSoundInfo(path);
        if (!info)
            return cannotOpen(path);
        StimulusPreview preview;
        preview.content = StimulusPreview::Content::Sound;
        preview.sound = *info;
        return preview;
    }
    default:
        return {};
    }
}

} // namespace vokarin
