// vokarin-tool render: the hidden page that PrepareVisual draws for one
// stimulus of a protocol, written as a 24-bit BMP.
#include "devices/bitmap_bmp.h"
#include "devices/display_memory.h"
#include "devices/display_stimulus.h"
#include "devices/font_cache.h"
#include "devices/image_file.h"
#include "devices/sync_marker.h"
#include "platform/cp1251.h"
#include "platform/path_resolve.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_reader.h"
#include "tool/tool_command.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace vokarin {
namespace {

// Shared by the usage error in render() and the command's registration, so both show the same
// synopsis.
constexpr const char* kUsage =
    "FILE.PRO STIMULUS OUT.bmp [--mode N] [--marker POS,SIZE,TYPE,PHASE]";

// An empty `mode` means the protocol's own video mode is used, and an empty `marker` means no
// marker is drawn. markerPhase has a meaning only when `marker` is set.
struct RenderOptions {
    std::string protocolPath;
    std::string stimulus; // UTF-8, as typed
    std::string outPath;
    std::optional<int> mode;
    std::optional<SyncMarkerSettings> marker;
    int markerPhase = 0;
};

// The whole text must be one number: "12x", an empty text and a value too large for int all give
// nothing. A leading minus is accepted, so callers check the range themselves; a leading plus or
// blank is not.
std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// POS,SIZE,TYPE,PHASE with POS 0..8, SIZE 0..4, TYPE 0..5, PHASE 0..1.
bool parseMarker(std::string_view text, RenderOptions& options) {
    constexpr int kLimits[4] = {8, 4, 5, 1};
    int values[4] = {};
    // Each pass reads the field up to the next comma and cuts it off. For "4,2,0,1" the first pass
    // parses "4" and leaves "2,0,1". The fourth pass takes all that remains, so a fifth field ends
    // up in parseInt() as "1,7" and is refused.
    for (int i = 0; i < 4; ++i) {
        const size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos) {
            return false;
        }
        const auto value = parseInt(text.substr(0, comma));
        if (!value || *value < 0 || *value > kLimits[i]) {
            return false;
        }
        values[i] = *value;
        // In the last pass `comma` equals text.size(), so comma + 1 would go past the end, which
        // remove_prefix() does not allow.
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    // The options are touched only after all four fields have passed, so a refused marker leaves
    // them as they were.
    SyncMarkerSettings settings;
    settings.position = values[0];
    settings.size = values[1];
    settings.signalType = values[2];
    options.marker = settings;
    options.markerPhase = values[3];
    return true;
}

// Options may stand before, between or after the three positional arguments. When one is repeated,
// the later value wins.
std::optional<RenderOptions> parseArguments(const std::vector<std::string>& args) {
    RenderOptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        // An option in last place has no value; it then misses its own branch, reaches the test
        // for "--" and is refused.
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--mode" && hasValue) {
            options.mode = parseInt(args[++i]);
            if (!options.mode) {
                return std::nullopt;
            }
        } else if (args[i] == "--marker" && hasValue) {
            if (!parseMarker(args[++i], options)) {
                return std::nullopt;
            }
        } else if (args[i].starts_with("--")) {
            return std::nullopt;
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 3) {
        return std::nullopt;
    }
    options.protocolPath = positional[0];
    options.stimulus = positional[1];
    options.outPath = positional[2];
    return options;
}

int failed(const std::string& message) {
    std::printf("%s\n", message.c_str());
    return kToolFailed;
}

// Draws the stimulus into the display's hidden page; an error message, or
// nothing when it was drawn.
std::optional<std::string> drawStimulus(MemoryDisplay& display, const Protocol& protocol,
                                        const Stimulus& stimulus,
                                        const std::filesystem::path& workingFolder) {
    const Colour border = borderColour(protocol.borderColour);
    if (stimulus.kind == StimulusKind::Image) {
        // The picture's path is taken relative to the protocol's folder. If stimulus.file is an
        // absolute path, the path operator drops the folder and uses the file's path alone.
        const std::string path = resolvePath((workingFolder / toSlashes(stimulus.file)).string());
        const auto picture = loadImageFile(path);
        if (!picture) {
            return "cannot load picture " + cp1251ToUtf8(stimulus.file);
        }
        if (prepareImageVisual(display, *picture, protocol.placement, border) != 0) {
            return std::string("cannot draw into the page");
        }
        return std::nullopt;
    }
    if (stimulus.kind == StimulusKind::Text) {
        const int index = stimulus.codeOrTextIndex;
        // textItems may be indexed only after this test, since the index comes straight from the
        // protocol file.
        if (!protocol.textsLoaded || index < 0 ||
            index >= static_cast<int>(protocol.textItems.size())) {
            return "no text item " + std::to_string(index);
        }
        const TextItem& item = protocol.textItems[index];
        const FontCache fonts(protocol.fonts);
        // The sign is tested before the cast, because -1 as a size_t would become a huge index.
        // The font is looked up here so that a missing one gets its own message before anything is
        // drawn.
        if (item.font < 0 || fonts.font(static_cast<size_t>(item.font)) == nullptr) {
            return "no font " + std::to_string(item.font) + " for text item " +
                   std::to_string(index);
        }
        if (prepareTextVisual(display, item, &fonts, border) != 0) {
            return std::string("cannot draw into the page");
        }
        return std::nullopt;
    }
    return std::string("not a picture or text stimulus");
}

int render(const std::vector<std::string>& args) {
    const auto options = parseArguments(args);
    if (!options) {
        std::fprintf(stderr, "usage: vokarin-tool render %s\n", kUsage);
        return kToolUsage;
    }
    const std::filesystem::path protocolPath = options->protocolPath;
    // The model's texts are in Windows-1251 while the command line is taken as UTF-8. The title
    // and the stimulus name are therefore converted on the way in, and messages on the way out.
    const std::string title = utf8ToCp1251(protocolPath.stem().string());
    Protocol protocol;
    if (!readProtocol(protocol, title, options->protocolPath, title)) {
        return failed(cp1251ToUtf8(protocolErrorMessage(protocol)));
    }
    const int index = findStimulus(protocol, utf8ToCp1251(options->stimulus));
    if (index < 0) {
        return failed("no stimulus " + options->stimulus);
    }

    MemoryDisplay display;
    // The order matters from here on: the display is opened, the video mode makes its pages, and
    // only then can something be drawn into the hidden one.
    display.Open();
    if (setRunVideoMode(display, options->mode.value_or(protocol.videoMode)) != SetModeResult::Ok) {
        return failed("cannot make the pages");
    }
    // For a bare "A.PRO" the parent path is empty, so "." stands in below; "tests/A.PRO" gives
    // "tests".
    const std::filesystem::path workingFolder = protocolPath.parent_path();
    if (const auto error = drawStimulus(display, protocol, protocol.stimuli[index],
                                        workingFolder.empty() ? "." : workingFolder)) {
        return failed(*error);
    }
    // The marker is built from the display's size, which is known once the mode is set, and is
    // drawn after the stimulus so that the picture or text cannot cover it.
    if (options->marker) {
        const SyncMarker marker(*options->marker, display.width(), display.height());
        drawSyncMarker(display, marker, options->markerPhase);
    }
    if (!writeBmp24(display.hiddenPage(), options->outPath)) {
        return failed("cannot write " + options->outPath);
    }
    return kToolOk;
}

const ToolCommandRegistration renderCommand({"render", kUsage, render});

} // namespace
} // namespace vokarin
