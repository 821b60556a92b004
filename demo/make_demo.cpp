// Makes the demo installation's generated files in a program folder: three
// test protocols (with the .PTL of the text test), their pictures and the
// tone parameter records of their sounds, the test list, and the program's
// two full-screen pictures. The sounds are then synthesised from the .WPR
// records by `vokarin-tool tone` (see CMakeLists.txt).
//
//   make_demo PROGRAM_FOLDER
#include "authoring/tone_params.h"
#include "devices/bitmap.h"
#include "devices/bitmap_bmp.h"
#include "protocol/protocol.h"
#include "protocol/protocol_writer.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace vokarin;
namespace fs = std::filesystem;

// Eight blocks of five trials, each with one target under isTarget.
constexpr int kTrials = 40;
// The labels tie the commands to the rules: a trial command carries one, and the rule listing the
// same label is meant for it.
constexpr int32_t kStandardLabel = 1;
constexpr int32_t kTargetLabel = 2;
constexpr int32_t kSpaceKey = 0x20;
constexpr int32_t kLeftButton = 0x100;

// Every fifth trial, shifted by the trial's position in its block, is a
// target: a fixed order, the same on every build.
bool isTarget(int i) {
    // The target place within a block cycles through 1, 2, 3, so the targets fall on trials 1, 7,
    // 13, 16, 22, 28, 31 and 37. That is 8 of 40, never the first trial, with at least two others
    // between neighbours.
    return i % 5 == (i / 5) % 3 + 1;
}

Bitmap disc(int size, Colour ink, Colour paper) {
    Bitmap b = *Bitmap::make(size, size, paper);
    // Leaves a margin of paper around the disc: size 200 gives radius 96 about pixel 100, so it
    // spans columns 4 to 196.
    const int r = size / 2 - 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = x - size / 2, dy = y - size / 2;
            if (dx * dx + dy * dy <= r * r)
                b.row(y)[x] = ink.pixel();
        }
    return b;
}

Bitmap square(int size, Colour ink, Colour paper) {
    Bitmap b = *Bitmap::make(size, size, paper);
    // The margin is a sixth of the size, rounded down: for 200 it is 33, and the square covers 33
    // to 166, 134 pixels a side.
    for (int y = size / 6; y < size - size / 6; ++y)
        for (int x = size / 6; x < size - size / 6; ++x)
            b.row(y)[x] = ink.pixel();
    return b;
}

// A full-screen picture: horizontal bands of two colours.
Bitmap bands(Colour a, Colour b) {
    Bitmap page = *Bitmap::make(640, 480, a);
    // Bands are 40 rows high, 12 in all. The page is already filled with the first colour, so only
    // the odd bands, starting with rows 40 to 79, are painted.
    for (int y = 0; y < 480; ++y)
        if ((y / 40) % 2)
            for (int x = 0; x < 640; ++x)
                page.row(y)[x] = b.pixel();
    return page;
}

// The last argument matters for Text stimuli, where it is the index into the protocol's textItems;
// the picture and sound stimuli leave it at 0.
Stimulus stimulus(const char* name, StimulusKind kind, const char* file, int32_t text = 0) {
    Stimulus s;
    s.name = name;
    s.kind = kind;
    s.file = file;
    s.codeOrTextIndex = text;
    return s;
}

// stimulusIndex counts from 0 in the protocol's stimuli list, so the order of that list and of the
// trials built on it must stay in step.
Trial oneEntryTrial(const char* name, int32_t stimulusIndex, int32_t start, int32_t duration) {
    Trial t;
    t.name = name;
    t.duration = 1000;
    t.slotCount = 1;
    t.slots[0] = {stimulusIndex, start, duration};
    return t;
}

// Only the first key and response are set; the second pair keeps the defaults of ResponseRule.
// labelCount must match the number of labels filled in.
ResponseRule rule(const char* name, int32_t key, ResponseType type, int32_t label) {
    ResponseRule r;
    r.name = name;
    r.stimulusNumber = 1;
    r.firstKey = key;
    r.firstResponse = type;
    r.minLatency = 100;
    r.maxLatency = 900;
    r.labelCount = 1;
    r.labels[0] = static_cast<int16_t>(label);
    return r;
}

// Standard and target trials in the fixed order, 700 ms apart.
void oddballSequence(Protocol& p) {
    for (int i = 0; i < kTrials; ++i) {
        const bool target = isTarget(i);
        // The index 0 or 1 refers to the protocol's trials, so a protocol using this sequence must
        // list its standard trial first and its target trial second.
        p.commands.push_back(Command{CommandType::Trial, target ? 1 : 0,
                                     target ? kTargetLabel : kStandardLabel, 700});
    }
}

// Both rules watch the same key: a target asks for a press, a standard for none.
void oddballRules(Protocol& p, int32_t key) {
    p.rules = {rule("Target", key, ResponseType::Press, kTargetLabel),
               rule("Standard", key, ResponseType::Skip, kStandardLabel)};
}

Protocol visualOddball() {
    Protocol p;
    p.name = "Visual oddball";
    // write uses this name for both the folder and the .PRO file, and the test list and the
    // picture paths in main repeat it, so a change has to be made in all of them.
    p.workingFolder = "VISUAL";
    p.placement = ImagePlacement::Center;
    p.borderColour = 0;
    p.stimuli = {stimulus("Standard", StimulusKind::Image, "STANDARD.BMP"),
                 stimulus("Target", StimulusKind::Image, "TARGET.BMP")};
    p.trials = {oneEntryTrial("StandardTrial", 0, 100, 300),
                oneEntryTrial("TargetTrial", 1, 100, 300)};
    oddballSequence(p);
    oddballRules(p, kSpaceKey);
    return p;
}

Protocol auditoryOddball() {
    Protocol p;
    p.name = "Auditory oddball";
    p.workingFolder = "AUDITORY";
    p.stimuli = {stimulus("Standard", StimulusKind::Sound, "STANDARD.WAV"),
                 stimulus("Target", StimulusKind::Sound, "TARGET.WAV")};
    p.trials = {oneEntryTrial("StandardTrial", 0, 100, 0), oneEntryTrial("TargetTrial", 1, 100, 0)};
    oddballSequence(p);
    oddballRules(p, kLeftButton);
    return p;
}

TextItem textItem(const char* name, const char* line, uint32_t colour) {
    // Zeroing the item first matters: strncpy copies at most size - 1 bytes, so the last byte
    // stays zero and ends the string even when the text is cut.
    TextItem item{};
    std::strncpy(item.name, name, sizeof item.name - 1);
    std::strncpy(item.lines[0], line, sizeof item.lines[0] - 1);
    item.left = 0;
    item.top = 40;
    item.width = 100;
    item.height = 20;
    item.hAlign = 2; // centre
    item.vAlign = 2;
    item.colour = colour;
    item.font = 0;
    return item;
}

// Here the frequent trial is the one to answer: isTarget picks the rare NoGo trials, so 32 trials
// ask for a press and 8 for holding back. The labels 1 and 2 in the commands must match those in
// the rules.
Protocol goNoGo() {
    Protocol p;
    p.name = "Go/No-Go";
    p.workingFolder = "GONOGO";
    p.stimuli = {stimulus("Go", StimulusKind::Text, "", 0),
                 stimulus("NoGo", StimulusKind::Text, "", 1)};
    p.trials = {oneEntryTrial("GoTrial", 0, 100, 300), oneEntryTrial("NoGoTrial", 1, 100, 300)};
    for (int i = 0; i < kTrials; ++i) {
        const bool noGo = isTarget(i);
        p.commands.push_back(Command{CommandType::Trial, noGo ? 1 : 0, noGo ? 2 : 1, 700});
    }
    p.rules = {rule("Go", kSpaceKey, ResponseType::Press, 1),
               rule("NoGo", kSpaceKey, ResponseType::Skip, 2)};
    TextFont font{};
    // In a logical font, a negative height asks for the character height rather than the cell
    // height.
    font.height = -48;
    font.weight = 700;
    font.charSet = 204; // Cyrillic
    std::strncpy(font.faceName, "Arial", sizeof font.faceName - 1);
    p.fonts = {font};
    // The order gives the indexes 0 and 1 that the stimuli above refer to. Colours are 0x00BBGGRR,
    // so GO is green and STOP is red.
    p.textItems = {textItem("Go", "GO", 0x0000FF00), textItem("NoGo", "STOP", 0x000000FF)};
    p.textsLoaded = true;
    return p;
}

// A 60 ms tone at `hz` on both channels with 5 ms ramps, written as a .WPR.
bool writeTone(const fs::path& path, const char* name, const char* wav, int16_t hz) {
    ToneParams t{};
    std::strncpy(t.name, name, sizeof t.name - 1);
    std::strncpy(t.fileName, wav, sizeof t.fileName - 1);
    // Equals the duration of the only segment, the first number in the line below; change both
    // together.
    t.totalMs = 60;
    t.segments[0] = ToneSegment{60, 5, 5, kWaveSine, kWaveSine, hz, hz, 1, 1};
    return writeToneParams(path.string(), t);
}

bool write(const Protocol& p, const fs::path& home) {
    const fs::path folder = home / p.workingFolder;
    // The folder must exist before the protocol is written, and main later puts pictures and tone
    // records into the same folders.
    fs::create_directories(folder);
    return writeProtocol(p, (folder / (p.workingFolder + ".PRO")).string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_demo PROGRAM_FOLDER\n", stderr);
        return 2;
    }
    const fs::path home = argv[1];
    fs::create_directories(home);
    const Colour black{0, 0, 0};
    // The protocols come first because write creates the VISUAL and AUDITORY folders that the
    // files below go into. From here on the first failure makes ok false, and the && skips the
    // remaining writes.
    bool ok =
        write(visualOddball(), home) && write(auditoryOddball(), home) && write(goNoGo(), home);
    ok = ok && writeBmp24(disc(200, Colour{0, 128, 255}, black), home / "VISUAL" / "STANDARD.BMP");
    ok = ok && writeBmp24(square(200, Colour{255, 64, 0}, black), home / "VISUAL" / "TARGET.BMP");
    ok = ok && writeTone(home / "AUDITORY" / "STANDARD.WPR", "Standard", "STANDARD.WAV", 1000);
    ok = ok && writeTone(home / "AUDITORY" / "TARGET.WPR", "Target", "TARGET.WAV", 2000);
    ok = ok && writeBmp24(bands(Colour{0, 0, 96}, Colour{0, 0, 160}), home / "VOKARIN.BMP");
    ok = ok && writeBmp24(bands(Colour{64, 64, 64}, Colour{96, 96, 96}), home / "LOADING.BMP");
    // Binary mode keeps the explicit CR LF as written; text mode on Windows would turn each LF
    // into a further CR LF.
    std::ofstream list(home / "VOKARIN.CFG", std::ios::binary);
    list << "\"Visual oddball\" VISUAL.PRO VISUAL\r\n"
         << "\"Auditory oddball\" AUDITORY.PRO AUDITORY\r\n"
         << "\"Go/No-Go\" GONOGO.PRO GONOGO\r\n";
    // Flushing forces the buffered text out now, so a write error shows in the stream state before
    // ok is judged.
    ok = ok && static_cast<bool>(list.flush());
    if (!ok) {
        std::fprintf(stderr, "make_demo: cannot write the demo into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
