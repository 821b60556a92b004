/*
 * Holds the keyword tables and converts between values and keywords in both directions. For most
 * vocabularies the value is the keyword's position in its table, so the order of entries must
 * match the enum or index that callers use; a key name instead stands for the virtual-key code in
 * its entry. Lookups by keyword share one linear search, with a cheap first-letter test before the
 * full comparison. The opposite direction checks the range and indexes the table. The tables are
 * constant, so the returned pointers need no freeing.
 */
#include "protocol/vocabulary.h"

#include "platform/cp1251.h"

namespace vokarin {

// The position is the mode number, so a new mode belongs at the end: inserting one would shift the
// modes after it. The label ids do not follow the positions; 1366x768 stands before 1440x900 but
// has the higher ids. Mode 2 turned into its keyword and looked up again comes back as mode 0,
// with the same geometry.
const std::array<VideoModeInfo, kVideoModeCount> kVideoModes = {{
    {"640x480xHiColor", 640, 480, 16, 124},       {"640x480x256Colors", 640, 480, 8, 125},
    {"640x480xHiColor", 640, 480, 16, 153},       {"640x480xTrueColor", 640, 480, 24, 154},
    {"800x600x256Colors", 800, 600, 8, 155},      {"800x600xHiColor", 800, 600, 16, 156},
    {"800x600xTrueColor", 800, 600, 24, 157},     {"1024x768x256Colors", 1024, 768, 8, 158},
    {"1024x768xHiColor", 1024, 768, 16, 159},     {"1024x768xTrueColor", 1024, 768, 24, 160},
    {"1280x1024x256Colors", 1280, 1024, 8, 161},  {"1280x1024xHiColor", 1280, 1024, 16, 162},
    {"1280x1024xTrueColor", 1280, 1024, 24, 163}, {"1600x1280x256Colors", 1600, 1280, 8, 164},
    {"1600x1280xHiColor", 1600, 1280, 16, 165},   {"1600x1280xTrueColor", 1600, 1280, 24, 166},
    {"1280x768x256Colors", 1280, 768, 8, 167},    {"1280x768xHiColor", 1280, 768, 16, 168},
    {"1280x768xTrueColor", 1280, 768, 24, 169},   {"1366x768x256Colors", 1366, 768, 8, 179},
    {"1366x768xHiColor", 1366, 768, 16, 180},     {"1366x768xTrueColor", 1366, 768, 24, 181},
    {"1440x900x256Colors", 1440, 900, 8, 170},    {"1440x900xHiColor", 1440, 900, 16, 171},
    {"1440x900xTrueColor", 1440, 900, 24, 172},   {"1680x1050x256Colors", 1680, 1050, 8, 173},
    {"1680x1050xHiColor", 1680, 1050, 16, 174},   {"1680x1050xTrueColor", 1680, 1050, 24, 175},
    {"1920x1080x256Colors", 1920, 1080, 8, 176},  {"1920x1080xHiColor", 1920, 1080, 16, 177},
    {"1920x1080xTrueColor", 1920, 1080, 24, 178},
}};

// The two code columns are separate numberings and must not be mixed: VK_LEFT is 0x25 in one and
// 0xCB in the other. The mouse buttons have the same value in both, from 0x100 up, above the
// one-byte key codes. The virtual-key codes are distinct, so findKeyCode and keyIndexOfCode agree
// on the entry.
const std::array<KeyName, kKeyNameCount> kKeyNameTable = {{
    {"None", 0x00, 0x00},         {"VK_SPACE", 0x20, 0x39},      {"VK_LEFT", 0x25, 0xCB},
    {"VK_UP", 0x26, 0xC8},        {"VK_RIGHT", 0x27, 0xCD},      {"VK_DOWN", 0x28, 0xD0},
    {"VK_NUMPAD0", 0x60, 0x52},   {"VK_NUMPAD1", 0x61, 0x4F},    {"VK_NUMPAD2", 0x62, 0x50},
    {"VK_NUMPAD3", 0x63, 0x51},   {"VK_NUMPAD4", 0x64, 0x4B},    {"VK_NUMPAD5", 0x65, 0x4C},
    {"VK_NUMPAD6", 0x66, 0x4D},   {"VK_NUMPAD7", 0x67, 0x47},    {"VK_NUMPAD8", 0x68, 0x48},
    {"VK_NUMPAD9", 0x69, 0x49},   {"VK_DECIMAL", 0x6E, 0x53},    {"VK_DIVIDE", 0x6F, 0xB5},
    {"VK_MULTIPLY", 0x6A, 0x37},  {"VK_SUBTRACT", 0x6D, 0x4A},   {"VK_ADD", 0x6B, 0x4E},
    {"MOUSE_LEFT", 0x100, 0x100}, {"MOUSE_RIGHT", 0x101, 0x101},
}};

// Apart from the greys at 7 and 8, bits 1, 2 and 4 of the position switch on red, green and blue,
// at 128 in the first half and 255 in the second. Position 3 is red and green at 128; position 11
// is the same pair at 255.
const std::array<PaletteColour, kPaletteSize> kBorderPalette = {{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

namespace {

// string_view tables: lookups run for every line read, so lengths are kept.
constexpr std::array<std::string_view, kPlacementCount> kPlacementKeywords = {"LeftTop", "Center",
                                                                              "FitToPage"};
constexpr std::array<std::string_view, kResponseTypeCount> kResponseTypeKeywords = {"None", "Press",
                                                                                    "Skip"};
constexpr std::array<std::string_view, kSectionKeywordCount> kSectionKeywords = {
    "StimuliList", "EndStimuli",         "Trial",         "EndTrial", "PsyTest",
    "EndTest",     "ResponseProcessing", "EndProcessing", "TaskName"};
// Indexed by CommandType; the trial command has no keyword.
constexpr std::array<std::string_view, 5> kCommandKeywords = {"", "ShowPicture", "SetBackground",
                                                              "Wait", "Pause"};

// A quick test before the full comparison: most words read are names, not
// keywords. Keywords are ASCII, whose letters differ from the other case in
// bit 0x20 only, and no other byte folds onto an ASCII one.
bool mayMatch(std::string_view keyword, std::string_view word) {
    // The test for an empty keyword comes first because keyword[0] must exist; with equal sizes
    // word[0] then exists too. It also keeps an empty word from matching the trial command's empty
    // entry.
    return !keyword.empty() && keyword.size() == word.size() &&
           (keyword[0] | 0x20) == (word[0] | 0x20);
}

template <typename Table, typename KeywordOf>
int findKeyword(const Table& table, std::string_view word, KeywordOf keywordOf) {
    // The search stops at the first match, so among equal keywords the lowest position wins.
    for (size_t i = 0; i < table.size(); ++i) {
        std::string_view keyword = keywordOf(table[i]);
        if (mayMatch(keyword, word) && equalsNoCase(keyword, word))
            return static_cast<int>(i);
    }
    return -1;
}

int findPlain(const auto& table, std::string_view word) {
    return findKeyword(table, word, [](std::string_view k) { return k; });
}

// The tables' views point at string literals, so data() is NUL-terminated.
template <typename Table> const char* keywordAt(const Table& table, int index) {
    // The size is cast to int to keep the comparison signed, so a negative index falls back to
    // entry 0.
    return (index >= 0 && index < static_cast<int>(table.size()) ? table[index] : table[0]).data();
}

} // namespace

const char* stimulusKindKeyword(StimulusKind kind) {
    // Handing out data() as a C string needs the keywords in kStimulusKindTable to be whole string
    // literals too, since a string_view does not promise a final NUL.
    return stimulusKindTraits(kind).keyword.data();
}

const char* videoModeKeyword(int mode) {
    return mode >= 0 && mode < kVideoModeCount ? kVideoModes[mode].keyword : kVideoModes[0].keyword;
}

const char* placementKeyword(ImagePlacement placement) {
    return keywordAt(kPlacementKeywords, static_cast<int>(placement));
}

const char* responseTypeKeyword(ResponseType type) {
    return keywordAt(kResponseTypeKeywords, static_cast<int>(type));
}

const char* sectionKeyword(SectionKeyword keyword) {
    return keywordAt(kSectionKeywords, static_cast<int>(keyword));
}

const char* commandKeyword(CommandType type) {
    int index = static_cast<int>(type);
    // Index 0 is left out so that a trial command gives nullptr and not the table's empty string.
    return index > 0 && index < static_cast<int>(kCommandKeywords.size())
               ? kCommandKeywords[index].data()
               : nullptr;
}

int findStimulusKind(std::string_view word) {
    // The table is indexed by StimulusKind, so the position found can be cast to the kind.
    return findKeyword(kStimulusKindTable, word,
                       [](const StimulusKindTraits& k) { return k.keyword; });
}

int findVideoMode(std::string_view word) {
    return findKeyword(kVideoModes, word, [](const VideoModeInfo& m) { return m.keyword; });
}

int findPlacement(std::string_view word) {
    return findPlain(kPlacementKeywords, word);
}

int findResponseType(std::string_view word) {
    return findPlain(kResponseTypeKeywords, word);
}

int findSectionKeyword(std::string_view word) {
    return findPlain(kSectionKeywords, word);
}

int findCommandKeyword(std::string_view word) {
    return findPlain(kCommandKeywords, word);
}

int32_t findKeyCode(std::string_view word) {
    int index = findKeyword(kKeyNameTable, word, [](const KeyName& k) { return k.keyword; });
    // "None" is a real entry with code 0, so a caller must test for a negative result, not for
    // zero.
    return index < 0 ? -1 : kKeyNameTable[index].virtualKey;
}

int keyIndexOfCode(int32_t virtualKey) {
    for (size_t i = 0; i < kKeyNameTable.size(); ++i)
        if (kKeyNameTable[i].virtualKey == virtualKey)
            return static_cast<int>(i);
    return -1;
}

VideoModeGeometry videoModeGeometry(int mode) {
    // Mode 31 or -1, for example, gives 640 by 480 at 16 bits.
    const VideoModeInfo& m = kVideoModes[mode >= 0 && mode < kVideoModeCount ? mode : 0];
    return {m.width, m.height, m.bitsPerPixel};
}

} // namespace vokarin
