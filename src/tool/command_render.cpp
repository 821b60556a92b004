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
#include "protocol/stimulus_kind_table.h"
#include "protocol/vocabulary.h"
#include "tool/tool_command.h"
#include "tool/tool_support.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace vokarin {
namespace {

// Draws one stimulus of a protocol into memory and saves the picture, with no screen involved. The
// arguments are checked first, then the protocol is read and the stimulus looked up, so a wrong
// name fails before any page is made. The memory display must be opened and given its video mode
// before drawStimulus runs, because the drawing and the sync marker work on its pages and size.
// The marker goes on last, and the hidden page is then written out as it stands. Bad usage is
// thrown as UsageError, while later failures end in kToolFailed.
constexpr const char* kUsage =
    "FILE.PRO STIMULUS OUT.bmp [--mode N] [--marker POS,SIZE,TYPE,PHASE]";

// An empty mode means the protocol's own video mode, and an empty marker means that none is drawn.
// markerPhase counts only when marker is set.
struct RenderOptions {
    std::string protocolPath;
    std::string stimulus; // UTF-8, as typed
    std::string outPath;
    std::optional<int> mode;
    std::optional<SyncMarkerSettings> marker;
    int markerPhase = 0;
};

// POS,SIZE,TYPE,PHASE with POS 0..8, SIZE 0..4, TYPE 0..5, PHASE 0..1.
void parseMarker(std::string_view text, RenderOptions& options) {
    // Highest accepted values, inclusive, in the order the numbers are typed; kNames runs parallel
    // for the messages.
    constexpr int kLimits[4] = {8, 4, 5, 1};
    constexpr const char* kNames[4] = {"POS", "SIZE", "TYPE", "PHASE"};
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The first three numbers must end at a comma, while the fourth takes all the remaining
        // text, so a surplus ",5" reaches wholeNumber as part of PHASE.
        const size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos)
            throw UsageError("--marker takes POS,SIZE,TYPE,PHASE");
        const std::string name = std::string("--marker ") + kNames[i];
        const int value = wholeNumber(std::string(text.substr(0, comma)), name);
        if (value < 0 || value > kLimits[i])
            throw UsageError(name + " must be from 0 to " + std::to_string(kLimits[i]));
        values[i] = value;
        // Drops the number and its comma. For "4,2,1,0" the first pass removes two characters and
        // leaves "2,1,0"; on the last pass comma equals the length, and the minimum keeps the cut
        // from running past the end.
        text.remove_prefix(std::min(comma + 1, text.size()));
    }
    SyncMarkerSettings settings;
    settings.position = values[0];
    settings.size = values[1];
    settings.signalType = values[2];
    options.marker = settings;
    options.markerPhase = values[3];
}

// Options may stand before, between or after the three plain arguments, and a repeated option
// replaces its earlier value.
RenderOptions parseArguments(const std::vector<std::string>& args) {
    RenderOptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        const bool valued = option == "--mode" || option == "--marker";
        // Tested before either option steps to its value, so args[++i] below stays in range.
        if (valued && i + 1 == args.size())
            throw UsageError(option + " needs a value");
        if (option == "--mode") {
            options.mode = wholeNumber(args[++i], option);
            if (*options.mode < 0 || *options.mode >= kVideoModeCount)
                throw UsageError("--mode must be from 0 to " + std::to_string(kVideoModeCount - 1));
        } else if (option == "--marker") {
            parseMarker(args[++i], options);
        } else if (option.starts_with("--")) {
            throw UsageError("unknown option '" + option + "'");
        } else {
            positional.push_back(option);
        }
    }
    // By now the options are taken out, so only the plain arguments are counted; the three
    // subscripts below rely on it.
    expectArguments(positional, 3, "FILE.PRO STIMULUS OUT.bmp");
    options.protocolPath = positional[0];
    options.stimulus = positional[1];
    options.outPath = positional[2];
    return options;
}

int failed(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return kToolFailed;
}

// Draws the stimulus into the display's hidden page; an error message, or
// nothing when it was drawn.
std::optional<std::string> drawStimulus(MemoryDisplay& display, const Protocol& protocol,
                                        const Stimulus& stimulus,
                                        const std::filesystem::path& workingFolder) {
    const Colour border = borderColour(protocol.borderColour);
    if (contentOf(stimulus.kind) == StimulusContent::Picture) {
        // The picture's name is looked up from the protocol's folder. It is held in CP1251, hence
        // the conversion in the message.
        const std::string path = resolveName(workingFolder.string() + "/", stimulus.file);
        const auto picture = loadImageFile(path);
        if (!picture) {
            return "cannot load picture " + cp1251ToUtf8(stimulus.file);
        }
        if (prepareImageVisual(display, *picture, protocol.placement, border) != 0) {
            return std::string("cannot draw into the page");
        }
        return std::nullopt;
    }
    if (contentOf(stimulus.kind) == StimulusContent::TextPage) {
        const int index = stimulus.codeOrTextIndex;
        // The index comes from the protocol file, so it is checked before the subscript: with 3
        // text items, 0 to 2 pass.
        if (!protocol.textsLoaded || index < 0 ||
            index >= static_cast<int>(protocol.textItems.size())) {
            return "no text item " + std::to_string(index);
        }
        const TextItem& item = protocol.textItems[index];
        const FontCache fonts(protocol.fonts);
        // The sign is tested first, as a cast of -1 to size_t would give a huge index.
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
    const RenderOptions options = parseArguments(args);
    const std::filesystem::path protocolPath = options.protocolPath;
    Protocol protocol;
    if (!readForTool(protocol, options.protocolPath)) {
        return kToolFailed;
    }
    // Names in the protocol are CP1251 and the argument is UTF-8; the message below keeps the text
    // as typed.
    const int index = findStimulus(protocol, utf8ToCp1251(options.stimulus));
    if (index < 0) {
        return failed("no stimulus " + options.stimulus);
    }

    MemoryDisplay display;
    display.Open();
    if (setRunVideoMode(display, options.mode.value_or(protocol.videoMode)) != SetModeResult::Ok) {
        return failed("cannot make the pages");
    }
    const std::filesystem::path workingFolder = protocolPath.parent_path();
    // For a bare "A.PRO" the parent path is empty. Without the "." drawStimulus would build the
    // prefix "/" and look in the root folder.
    if (const auto error = drawStimulus(display, protocol, protocol.stimuli[index],
                                        workingFolder.empty() ? "." : workingFolder)) {
        return failed(*error);
    }
    // Drawn after the stimulus so that the picture or text does not cover it.
    if (options.marker) {
        const SyncMarker marker(*options.marker, display.width(), display.height());
        drawSyncMarker(display, marker, options.markerPhase);
    }
    if (!writeBmp24(display.hiddenPage(), options.outPath)) {
        return failed("cannot write " + options.outPath);
    }
    return kToolOk;
}

const ToolCommandRegistration renderCommand({"render", kUsage, render});

} // namespace
} // namespace vokarin
