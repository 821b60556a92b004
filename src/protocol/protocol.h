// The in-memory protocol: everything about one test. Lists are owned here and
// records refer to each other by 0-based index. Names are Windows-1251 bytes.
//
// The records, their limits and the operations that keep the cross-references
// consistent; the file reader and writer are in protocol_reader.h and
// protocol_writer.h.
#pragma once

#include "protocol/event_log.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vokarin {

constexpr size_t kTestNameMax = 31;   // Protocol::name
constexpr size_t kIdentifierMax = 63; // stimulus, trial and text item names
constexpr size_t kRuleNameMax = 15;   // ResponseRule::name
constexpr size_t kPathMax = 259;      // file names
constexpr int kMaxTrialSlots = 8;
constexpr int kMaxRuleLabels = 64;
constexpr int kTextLines = 8;

// Stored in protocol files by keyword, in the model by value. What each kind
// is and does: stimulus_kind_table.h.
enum class StimulusKind : int32_t {
    Tone = 0,
    LeftLED = 1,
    TopLED = 2,
    RightLED = 3,
    BottomLED = 4,
    GreenLEDS = 5,
    RedLEDS = 6,
    AllLEDS = 7,
    Sound = 8,
    Image = 9,
    Impulse = 10,
    Text = 11,
};

enum class CommandType : int32_t {
    Trial = 0,
    ShowPicture = 1,
    SetBackground = 2,
    Wait = 3,
    Pause = 4
};

enum class ResponseType : int32_t { None = 0, Press = 1, Skip = 2 };

enum class ImagePlacement : int32_t { LeftTop = 0, Center = 1, FitToPage = 2 };

struct Stimulus {
    std::string name; // at most 63 bytes, unique without regard to case
    StimulusKind kind = StimulusKind::Tone;
    std::string file; // Tone, Sound, Image: relative to the working folder
    // Impulse: the impulse code (always 0 when read); Text: its text item.
    int32_t codeOrTextIndex = 0;
    // Run time only: what the runner loaded for this stimulus.
    std::shared_ptr<void> loadedData;
};

struct TrialStimulus {
    int32_t stimulus = 0; // index into Protocol::stimuli
    int32_t start = 0;    // ms from the trial start (at least 1 in files)
    int32_t duration = 0; // ms, 0 or more
};

struct Trial {
    std::string name; // at most 63 bytes, unique without regard to case
    int32_t duration = 0;
    int32_t slotCount = 0; // 0..8
    std::array<TrialStimulus, kMaxTrialSlots> slots{};
};

struct Command {
    CommandType type = CommandType::Trial;
    int32_t reference = 0; // Trial: trial index; ShowPicture, SetBackground: stimulus index
    int32_t label = 0;     // Trial: the trial label
    int32_t interval = 0;  // Trial: interval after it; Wait: waiting time (ms)
};

struct ResponseRule {
    std::string name;           // at most 15 bytes
    int32_t stimulusNumber = 1; // 1-based slot position of the reference stimulus
    int32_t firstKey = 0;       // virtual-key code (KeyNameTable), 0 = none
    ResponseType firstResponse = ResponseType::None;
    int32_t secondKey = 0;
    ResponseType secondResponse = ResponseType::None;
    int32_t minLatency = 0;
    int32_t maxLatency = 0;
    int32_t labelCount = 0; // 1..64
    std::array<int16_t, kMaxRuleLabels> labels{};
};

// Stored raw in the .PTL file: the LOGFONTA layout, 60 bytes, little-endian.
#pragma pack(push, 1)
struct TextFont {
    int32_t height;
    int32_t width;
    int32_t escapement;
    int32_t orientation;
    int32_t weight;
    uint8_t italic;
    uint8_t underline;
    uint8_t strikeOut;
    uint8_t charSet;
    uint8_t outPrecision;
    uint8_t clipPrecision;
    uint8_t quality;
    uint8_t pitchAndFamily;
    char faceName[32];
};

// Stored raw in the .PTL file, 704 bytes:
//   0 name[64] | 64 lines 8 x [64] | 576 left % | 580 top % | 584 width % |
//   588 height % | 592 hAlign (0 left, 1 right, 2 centre) |
//   596 vAlign (0 top, 1 bottom, 2 centre) | 600 colour 0x00BBGGRR |
//   604 font index | 608 reserved[96], zero
struct TextItem {
    char name[64];
    char lines[kTextLines][64];
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    int32_t hAlign;
    int32_t vAlign;
    uint32_t colour;
    int32_t font;
    uint8_t reserved[96];
};
#pragma pack(pop)
static_assert(sizeof(TextFont) == 60, "TextFont is 60 bytes");
static_assert(sizeof(TextItem) == 704, "TextItem is 704 bytes");

// Kind, parameter number and 0-based line of the last read.
enum class ProtocolErrorKind : int32_t {
    None = 0,
    Syntax = 1,
    BadParameter = 2,
    StimulusDefined = 3,
    TrialDefined = 4,
    TooManyStimuli = 5,
    StimulusUndefined = 6,
    TrialUndefined = 7,
    TooManyLabels = 8,
    NoLabels = 9,
    CannotOpen = 10,
    OutOfMemory = 12,
};

struct ProtocolError {
    ProtocolErrorKind kind = ProtocolErrorKind::None;
    int32_t parameter = 0;
    int32_t line = 0;
};

struct Protocol {
    std::string name;          // at most 31 bytes
    std::string protocolFile;  // after a read: the file's name without folder
    std::string workingFolder; // relative to the program folder
    int32_t videoMode = 0;     // VideoMode index 0..30
    int32_t borderColour = 15; // palette index 0..15
    ImagePlacement placement = ImagePlacement::LeftTop;
    std::vector<Stimulus> stimuli;
    std::vector<Trial> trials;
    std::vector<ResponseRule> rules;
    std::vector<Command> commands;
    std::vector<TextFont> fonts;
    std::vector<TextItem> textItems;
    bool textsLoaded = false;
    ProtocolError error;
    std::string errorPath; // the path given to the reader, for kind 10's message
    EventLog eventLog;
};

} // namespace vokarin
