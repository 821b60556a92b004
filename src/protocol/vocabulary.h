// The fixed vocabularies that protocol files, the editor and the runner share:
// stimulus kind keywords (what a kind is: stimulus_kind_table.h), video modes,
// picture placements, the border palette, key names, response types and the
// command and section keywords.
//
// Every keyword lookup compares without regard to letter case and returns the
// first matching index, or -1.
#pragma once

#include "protocol/protocol.h"
#include "protocol/stimulus_kind_table.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace vokarin {

constexpr int kVideoModeCount = 31;
constexpr int kPlacementCount = 3;
constexpr int kPaletteSize = 16;
constexpr int kKeyNameCount = 23;
constexpr int kResponseTypeCount = 3;

struct VideoModeInfo {
    const char* keyword;
    int width;
    int height;
    int bitsPerPixel;
    int labelId; // string id of the drop-down label
};
// Entries 0 ("Default") and 2 share keyword and geometry; a lookup gives 0.
extern const std::array<VideoModeInfo, kVideoModeCount> kVideoModes;

struct KeyName {
    const char* keyword;
    int32_t virtualKey;      // stored in response rules
    int32_t directInputCode; // compared against input by the runner
};
extern const std::array<KeyName, kKeyNameCount> kKeyNameTable;

struct PaletteColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};
extern const std::array<PaletteColour, kPaletteSize> kBorderPalette;

// The keywords that open and close sections, and TaskName.
enum class SectionKeyword : int {
    StimuliList = 0,
    EndStimuli = 1,
    Trial = 2,
    EndTrial = 3,
    PsyTest = 4,
    EndTest = 5,
    ResponseProcessing = 6,
    EndProcessing = 7,
    TaskName = 8,
};
constexpr int kSectionKeywordCount = 9;

// Keyword of a value; out-of-range values give the keyword of value 0.
const char* stimulusKindKeyword(StimulusKind kind);
const char* videoModeKeyword(int mode);
const char* placementKeyword(ImagePlacement placement);
const char* responseTypeKeyword(ResponseType type);
const char* sectionKeyword(SectionKeyword keyword);
// "ShowPicture", "SetBackground", "Wait", "Pause"; nullptr for a trial command.
const char* commandKeyword(CommandType type);

// Lookups: the first matching value, or -1.
int findStimulusKind(std::string_view word);
int findVideoMode(std::string_view word);
int findPlacement(std::string_view word);
int findResponseType(std::string_view word);
int findSectionKeyword(std::string_view word);
// The command type of "ShowPicture" .. "Pause" (1..4), or -1.
int findCommandKeyword(std::string_view word);
// The virtual-key code of a key name, or -1.
int32_t findKeyCode(std::string_view word);
// The KeyNameTable index of a virtual-key code, or -1.
int keyIndexOfCode(int32_t virtualKey);

struct VideoModeGeometry {
    int width;
    int height;
    int bitsPerPixel;
};
// Width, height and depth of a mode; an index outside 0..30 gives entry 0's.
VideoModeGeometry videoModeGeometry(int mode);

} // namespace vokarin
