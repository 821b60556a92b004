/*
 * Feeds small protocol texts to the reader and checks the resulting Protocol or the error it
 * carries. A text is written to a temporary file and read in two passes: the first checks the
 * section structure, the second stores stimuli, trials, commands and rules, looking up references
 * among what is already stored. A structure error thus leaves the lists empty, while an error in
 * the second pass keeps what came before it. Line numbers in errors count from 0. Names are
 * compared in Windows-1251 without regard to case, so Cyrillic literals go through cp first.
 */
#include "platform/file_system_calls.h"
#include "platform/string_table.h"
#include "protocol/protocol_reader.h"
#include "protocol/vocabulary.h"
#include "protocol_test_util.h"
#include "support/recording_sink.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace vokarin;
using vokarin::test::cp;
using vokarin::test::readText;
using vokarin::test::TempDir;

namespace {

constexpr const char* kStimuli = "StimuliList\n"
                                 "  Tone T1 t1.wav\n"
                                 "  Image P1 p1.bmp\n"
                                 "EndStimuli\n";
constexpr const char* kTrial = "Trial TR1 1000\n"
                               "  T1 1 100\n"
                               "EndTrial\n";

// Each number has a space before it, so the result can follow a rule's last word directly:
// labels(3) gives " 1 2 3".
std::string labels(int count, int first = 1) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += " " + std::to_string(first + i);
    return out;
}

std::string slots(int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += " T1 1 1\n";
    return out;
}

std::string rules(const std::string& rule) {
    return std::string(kStimuli) + kTrial + "ResponseProcessing\n" + rule + "\nEndProcessing\n";
}

std::string sequence(const std::string& line) {
    return std::string(kStimuli) + kTrial + "PsyTest\n" + line + "\nEndTest\n";
}

} // namespace

// Parameters are numbered by the words of the line. After a keyword such as Tone, Trial or Wait
// the next word is 1, while in slots, trial commands and rules the leading name is itself 1, so
// the interval in "TR1 -1 0" is parameter 2. Rule labels begin at 9, and the third one, -3, is
// therefore 11.
TEST(ProtocolReader, ReportsTheKindParameterAndLineOfTheFirstError) {
    using K = ProtocolErrorKind;
    struct Case {
        const char* what;
        std::string text;
        K kind;
        // 0 where the error concerns the line or a name as a whole and not one numbered word.
        int parameter;
        int line;
    } cases[] = {
        {"kind without name", "StimuliList\nTone\n", K::BadParameter, 1, 1},
        {"file kind without file", "StimuliList\nTone a\n", K::BadParameter, 2, 1},
        {"text without index", "StimuliList\nText a\n", K::BadParameter, 2, 1},
        {"unknown kind", "StimuliList\nBeep a b\n", K::Syntax, 0, 1},
        {"content outside sections", "\nT1 1 100\n", K::Syntax, 0, 1},
        {"end keyword outside", "EndStimuli\n", K::Syntax, 0, 0},
        {"other end keyword inside", "StimuliList\nEndTrial\n", K::Syntax, 0, 1},
        {"end test inside rules", "ResponseProcessing\nEndTest\n", K::Syntax, 0, 1},
        {"duplicate stimulus", "StimuliList\nTone a x\nSound A y\n", K::StimulusDefined, 0, 2},
        {"trial without name", "Trial\n", K::BadParameter, 1, 0},
        {"trial without duration", "Trial t\n", K::BadParameter, 2, 0},
        {"trial duration 0", "Trial t 0\n", K::BadParameter, 2, 0},
        {"trial duration not a number", "Trial t abc\n", K::BadParameter, 2, 0},
        {"duplicate trial", std::string(kStimuli) + kTrial + "Trial tr1 5\nEndTrial\n",
         K::TrialDefined, 0, 7},
        {"slot start 0", std::string(kStimuli) + "Trial t 10\n T1 0 5\n", K::BadParameter, 2, 5},
        {"slot negative duration", std::string(kStimuli) + "Trial t 10\n T1 1 -1\n",
         K::BadParameter, 3, 5},
        {"slot without duration", std::string(kStimuli) + "Trial t 10\n T1 1\n", K::BadParameter, 3,
         5},
        {"slot of unknown stimulus", std::string(kStimuli) + "Trial t 10\n X 1 1\n",
         K::StimulusUndefined, 0, 5},
        {"stimulus defined below the trial",
         "Trial t 10\n a 1 1\nEndTrial\nStimuliList\nTone a x\n", K::StimulusUndefined, 0, 1},
        {"ninth slot", std::string(kStimuli) + "Trial t 10\n" + slots(9), K::TooManyStimuli, 0, 13},
        {"unknown video mode", "PsyTest 800x600\n", K::BadParameter, 1, 0},
        {"unknown placement", "PsyTest 800x600xHiColor Middle\n", K::BadParameter, 2, 0},
        {"unknown trial", sequence("  TR2 0 0"), K::TrialUndefined, 0, 8},
        {"trial defined below the sequence",
         "PsyTest\n TR1 0 0\nEndTest\n" + std::string(kStimuli) + kTrial, K::TrialUndefined, 0, 1},
        {"negative interval", sequence("  TR1 -1 0"), K::BadParameter, 2, 8},
        {"negative label", sequence("  TR1 0 -1"), K::BadParameter, 3, 8},
        {"trial without label", sequence("  TR1 0"), K::BadParameter, 3, 8},
        {"picture of unknown stimulus", sequence("  ShowPicture X"), K::StimulusUndefined, 0, 8},
        {"background without stimulus", sequence("  SetBackground"), K::BadParameter, 1, 8},
        {"negative wait", sequence("  Wait -5"), K::BadParameter, 1, 8},
        {"rule without quoted name", rules("  Rule 1 1 1 None None None None 1"), K::BadParameter,
         1, 8},
        {"rule stimulus 0", rules("  \"R\" 0 1 1 None None None None 1"), K::BadParameter, 2, 8},
        {"rule minimum 0", rules("  \"R\" 1 0 1 None None None None 1"), K::BadParameter, 3, 8},
        {"rule maximum 0", rules("  \"R\" 1 1 0 None None None None 1"), K::BadParameter, 4, 8},
        {"unknown first key", rules("  \"R\" 1 1 1 VK_F1 None None None 1"), K::BadParameter, 5, 8},
        {"first type Tone", rules("  \"R\" 1 1 1 None Tone None None 1"), K::BadParameter, 6, 8},
        {"unknown second key", rules("  \"R\" 1 1 1 None None Enter None 1"), K::BadParameter, 7,
         8},
        {"second type Tone", rules("  \"R\" 1 1 1 None None None Tone 1"), K::BadParameter, 8, 8},
        {"rule cut short", rules("  \"R\" 1 1 1 None None"), K::BadParameter, 7, 8},
        {"negative first label", rules("  \"R\" 1 1 1 None None None None -1 2"), K::BadParameter,
         9, 8},
        {"negative third label", rules("  \"R\" 1 1 1 None None None None 1 2 -3"), K::BadParameter,
         11, 8},
        {"label beyond 16 bits", rules("  \"R\" 1 1 1 None None None None 1 32768"),
         K::BadParameter, 10, 8},
        {"rule without labels", rules("  \"R\" 1 1 1 None None None None"), K::NoLabels, 0, 8},
        {"65 labels", rules("  \"R\" 1 1 1 None None None None" + labels(65)), K::TooManyLabels, 0,
         8},
        {"comment and empty lines count", "; comment\n\n   \t\nBogus\n", K::Syntax, 0, 3},
        {"error of pass 1 wins over an earlier error of pass 2",
         "StimuliList\nTone a x\nTone a y\nEndStimuli\nEndStimuli\n", K::Syntax, 0, 4},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Protocol p;
        EXPECT_FALSE(readText(p, dir, c.text)) << c.what;
        EXPECT_EQ(p.error.kind, c.kind) << c.what;
        EXPECT_EQ(p.error.parameter, c.parameter) << c.what;
        EXPECT_EQ(p.error.line, c.line) << c.what;
    }
}

// Counterpart of the error table: the rows sit just inside a limit or use something the reader
// lets pass. Zero is accepted for slot duration, interval, label and wait, though not for slot
// start or trial duration; labels(64, 0) gives 0 to 63, the largest count allowed.
TEST(ProtocolReader, AcceptsTheLimitsOfEachRange) {
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"slot duration 0", std::string(kStimuli) + "Trial t 10\n T1 1 0\nEndTrial\n"},
        {"eight slots", std::string(kStimuli) + "Trial t 10\n" + slots(8) + "EndTrial\n"},
        {"64 labels", rules("  \"R\" 1 1 1 None None None None" + labels(64, 0))},
        {"interval, label and wait 0", sequence("  TR1 0 0\n Wait 0")},
        {"impulse code not read", "StimuliList\nImpulse i\nImpulse j xyz\nEndStimuli\n"},
        {"any stimulus kind for a picture", sequence(" ShowPicture t1\n SetBackground T1")},
        {"opening keywords inside a section are ignored",
         "StimuliList\nTrial x 5\nPsyTest bad\nTaskName\nStimuliList\nEndStimuli\n"},
        {"a file ending inside a section", "StimuliList\nTone a x\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Protocol p;
        EXPECT_TRUE(readText(p, dir, c.text)) << c.what << ": " << protocolErrorMessage(p);
    }
}

// One text goes through the name, stimulus, trial, sequence and rule sections, with keywords and
// names in mixed letter case. References are stored as positions in the lists: the stimuli T1, S1,
// P1, L1, I1 and X1 are 0 to 5.
TEST(ProtocolReader, ReadsEveryLineForm) {
    TempDir dir;
    Protocol p;
    ASSERT_TRUE(readText(p, dir,
                         "TaskName \"Attention test\"\n"
                         "StimuliList\n"
                         "  Tone T1 t1.wav\n"
                         "  sound S1 s.wav\n"
                         "  IMAGE P1 pics\\p1.bmp\n"
                         "  AllLEDS L1\n"
                         "  Impulse I1 7\n"
                         "  Text X1 -2\n"
                         "EndStimuli\n"
                         "Trial TR1 1500\n"
                         "  T1 1 100\n"
                         "  l1 20 0\n"
                         "EndTrial\n"
                         "psytest 1024x768xTrueColor FitToPage 4\n"
                         "  tr1 800 12\n"
                         "  showpicture P1\n"
                         "  SetBackground X1\n"
                         "  WAIT 250\n"
                         "  Pause\n"
                         "endtest\n"
                         "ResponseProcessing\n"
                         "  \"Target\" 2 150 900 VK_SPACE Press mouse_left skip 12 32767\n"
                         "EndProcessing\n"));
    EXPECT_EQ(p.name, "Attention test");
    EXPECT_EQ(p.protocolFile, "TEST.PRO");
    // Comes from the folder argument that readText passes, not from the path of the file.
    EXPECT_EQ(p.workingFolder, "TEST");
    EXPECT_EQ(p.videoMode, 9);
    EXPECT_EQ(p.placement, ImagePlacement::FitToPage);
    EXPECT_EQ(p.borderColour, 4);

    ASSERT_EQ(p.stimuli.size(), 6u);
    EXPECT_EQ(p.stimuli[1].kind, StimulusKind::Sound);
    // The file name is stored as written; the backslash is not changed here.
    EXPECT_EQ(p.stimuli[2].file, "pics\\p1.bmp");
    EXPECT_EQ(p.stimuli[3].kind, StimulusKind::AllLEDS);
    EXPECT_EQ(p.stimuli[3].file, "");
    EXPECT_EQ(p.stimuli[4].codeOrTextIndex, 0) << "an impulse's code is not read";
    EXPECT_EQ(p.stimuli[5].codeOrTextIndex, -2) << "a text index is taken as written";

    ASSERT_EQ(p.trials.size(), 1u);
    EXPECT_EQ(p.trials[0].duration, 1500);
    ASSERT_EQ(p.trials[0].slotCount, 2);
    EXPECT_EQ(p.trials[0].slots[1].stimulus, 3);
    EXPECT_EQ(p.trials[0].slots[1].start, 20);

    ASSERT_EQ(p.commands.size(), 5u);
    EXPECT_EQ(p.commands[0].type, CommandType::Trial);
    EXPECT_EQ(p.commands[0].interval, 800);
    EXPECT_EQ(p.commands[0].label, 12);
    EXPECT_EQ(p.commands[1].type, CommandType::ShowPicture);
    // The meaning of reference depends on the type: here it is a stimulus position (P1 is 2), for
    // a trial command a position in the trial list.
    EXPECT_EQ(p.commands[1].reference, 2);
    EXPECT_EQ(p.commands[2].type, CommandType::SetBackground);
    EXPECT_EQ(p.commands[2].reference, 5);
    EXPECT_EQ(p.commands[3].type, CommandType::Wait);
    EXPECT_EQ(p.commands[3].interval, 250);
    EXPECT_EQ(p.commands[4].type, CommandType::Pause);

    ASSERT_EQ(p.rules.size(), 1u);
    const ResponseRule& r = p.rules[0];
    EXPECT_EQ(r.name, "Target");
    EXPECT_EQ(r.stimulusNumber, 2);
    EXPECT_EQ(r.minLatency, 150);
    EXPECT_EQ(r.maxLatency, 900);
    EXPECT_EQ(r.firstKey, 0x20);
    EXPECT_EQ(r.firstResponse, ResponseType::Press);
    // A mouse button has a number above 0xFF, where no virtual-key code can be, so key and button
    // share one field.
    EXPECT_EQ(r.secondKey, 0x100);
    EXPECT_EQ(r.secondResponse, ResponseType::Skip);
    ASSERT_EQ(r.labelCount, 2);
    EXPECT_EQ(r.labels[0], 12);
    // 32767 is the largest label; the error table refuses 32768.
    EXPECT_EQ(r.labels[1], 32767);
}

// The arguments are optional from the right. Without any, the mode is 0, the placement LeftTop and
// the colour 15. A colour outside 0 to 15 is moved to the nearer end and not reported: -3 becomes
// 0 and 99 becomes 15.
TEST(ProtocolReader, PsyTestArgumentsSetModePlacementAndColour) {
    struct Case {
        std::string lines;
        int mode;
        ImagePlacement placement;
        int colour;
    } cases[] = {
        {"PsyTest", 0, ImagePlacement::LeftTop, 15},
        {"PsyTest 800x600xHiColor", 5, ImagePlacement::LeftTop, 15},
        {"PsyTest 800x600xhicolor center -3", 5, ImagePlacement::Center, 0},
        {"PsyTest 800x600xHiColor Center 99", 5, ImagePlacement::Center, 15},
        {"PsyTest 640x480xHiColor FitToPage 0", 0, ImagePlacement::FitToPage, 0},
        {"PsyTest 640x480x256Colors LeftTop 1", 1, ImagePlacement::LeftTop, 1},
        {"PsyTest 1920x1080xTrueColor Center 15", 30, ImagePlacement::Center, 15},
        // Later sections keep what earlier ones set, except a placement
        // without a colour, which makes the colour 15.
        {"PsyTest 800x600xHiColor Center 3\nEndTest\nPsyTest", 5, ImagePlacement::Center, 3},
        {"PsyTest 800x600xHiColor Center 3\nEndTest\nPsyTest 640x480x256Colors", 1,
         ImagePlacement::Center, 3},
        {"PsyTest 800x600xHiColor Center 3\nEndTest\nPsyTest 800x600xHiColor LeftTop", 5,
         ImagePlacement::LeftTop, 15},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Protocol p;
        ASSERT_TRUE(readText(p, dir, c.lines + "\nEndTest\n")) << c.lines;
        EXPECT_EQ(p.videoMode, c.mode) << c.lines;
        EXPECT_EQ(p.placement, c.placement) << c.lines;
        EXPECT_EQ(p.borderColour, c.colour) << c.lines;
    }
}

TEST(ProtocolReader, MessagesFillLineAndParameter) {
    struct Case {
        // The order is kind, parameter, line: {BadParameter, 11, 20} must print 11 as the
        // parameter and 20 as the line. The line is printed as counted, from 0.
        ProtocolError error;
        const char* utf8;
    } cases[] = {
        {{ProtocolErrorKind::None, 0, 0}, ""},
        {{ProtocolErrorKind::Syntax, 0, 3}, "Синтаксическая ошибка в строке 3!"},
        {{ProtocolErrorKind::BadParameter, 1, 1}, "Некоррекстный параметр 1 в строке 1!"},
        {{ProtocolErrorKind::BadParameter, 11, 20}, "Некоррекстный параметр 11 в строке 20!"},
        {{ProtocolErrorKind::StimulusDefined, 0, 2},
         "Идентификатор стимула в строке 2 уже существует!"},
        {{ProtocolErrorKind::TrialDefined, 0, 7}, "Идентификатор пробы в строке 7 уже существует!"},
        {{ProtocolErrorKind::TooManyStimuli, 0, 14}, "Слишком много стимулов в пробе (строка 14)!"},
        {{ProtocolErrorKind::StimulusUndefined, 0, 5},
         "Идентификатор стимула в строке 5 отсутствует в списке стимулов!"},
        {{ProtocolErrorKind::TrialUndefined, 0, 8},
         "Идентификатор пробы в строке 8 отсутствует в списке проб!"},
        {{ProtocolErrorKind::TooManyLabels, 0, 9},
         "Слишком много меток ппроб для обработки ответной реакции в строке 9!"},
        {{ProtocolErrorKind::NoLabels, 0, 0},
         "Не определены метки проб для обработки ответной реакции в строке 0!"},
        {{ProtocolErrorKind::OutOfMemory, 0, 0}, "Недостаточно памяти"},
    };
    for (const Case& c : cases) {
        Protocol p;
        p.error = c.error;
        EXPECT_EQ(protocolErrorMessage(p), cp(c.utf8)) << c.utf8;
    }
}

TEST(ProtocolReader, AMissingFileIsErrorTenWithThePathInItsMessage) {
    TempDir dir;
    Protocol p;
    std::string path = dir.file("NOPE.PRO");
    EXPECT_FALSE(readProtocol(p, "Test", path, "TEST"));
    EXPECT_EQ(p.error.kind, ProtocolErrorKind::CannotOpen);
    // The message is built from the protocol alone, so the failed read has to leave the path in
    // it.
    EXPECT_EQ(protocolErrorMessage(p),
              cp("Не могу прочитать файл " + path +
                 "\nЭтот файл не существует или его формат не поддерживается"));
}

// Q is unknown, which only the second pass can find. By then T1 and P1 are stored; the trial being
// read is dropped, since it is not added before its EndTrial.
TEST(ProtocolReader, KeepsWhatWasStoredBeforeTheError) {
    TempDir dir;
    Protocol p;
    EXPECT_FALSE(readText(p, dir, std::string(kStimuli) + "Trial t 10\n Q 1 1\n"));
    EXPECT_EQ(p.stimuli.size(), 2u);
    EXPECT_TRUE(p.trials.empty());
}

// The stray EndTest on the last line fails the first pass. Although the sections before it are
// correct, the name stays the one passed to the reader and not "Other", and mode, placement and
// colour keep their defaults.
TEST(ProtocolReader, AStructureErrorLeavesNothingStored) {
    TempDir dir;
    Protocol p;
    EXPECT_FALSE(readText(p, dir,
                          "TaskName \"Other\"\n" + std::string(kStimuli) + kTrial +
                              "PsyTest 640x480x256Colors Center 3\n TR1 1 1\nEndTest\n"
                              "ResponseProcessing\n \"R\" 1 1 1 None None None None 1\n"
                              "EndProcessing\nEndTest\n"));
    EXPECT_EQ(p.error.kind, ProtocolErrorKind::Syntax);
    EXPECT_EQ(p.name, "Test");
    EXPECT_EQ(p.videoMode, 0);
    EXPECT_EQ(p.placement, ImagePlacement::LeftTop);
    EXPECT_EQ(p.borderColour, 15);
    EXPECT_TRUE(p.stimuli.empty());
    EXPECT_TRUE(p.trials.empty());
    EXPECT_TRUE(p.commands.empty());
    EXPECT_TRUE(p.rules.empty());
}

TEST(ProtocolReader, LinesAreReadInPiecesOf254Characters) {
    TempDir dir;
    Protocol p;
    // The name fills the first piece, so the file name becomes a line of its own.
    std::string piece = "Tone " + std::string(249, 'a');
    ASSERT_EQ(piece.size(), 254u);
    EXPECT_FALSE(readText(p, dir, "StimuliList\n" + piece + " f.wav\n"));
    EXPECT_EQ(p.error.kind, ProtocolErrorKind::BadParameter);
    EXPECT_EQ(p.error.parameter, 2);
    EXPECT_EQ(p.error.line, 1);

    // The rest of a long comment is a further line, counted as one.
    EXPECT_FALSE(readText(p, dir, "; " + std::string(300, 'x') + "\nStimuliList\n"));
    EXPECT_EQ(p.error.kind, ProtocolErrorKind::Syntax);
    EXPECT_EQ(p.error.line, 1);
}

// Names are cut without an error: the task name to 31 bytes, stimulus and trial names to 63 and a
// rule name to 15. Definitions and references are cut alike, so they still match.
TEST(ProtocolReader, CutsNamesToTheirLimits) {
    TempDir dir;
    Protocol p;
    std::string longName(100, 'n');
    ASSERT_TRUE(readText(p, dir,
                         "TaskName \"" + std::string(40, 't') +
                             "\"\n"
                             "StimuliList\nTone " +
                             longName + " f.wav\nEndStimuli\nTrial " + longName + " 5\n " +
                             longName + "x 1 1\nEndTrial\nPsyTest\n " + longName +
                             "y 1 1\nEndTest\nResponseProcessing\n\"" + std::string(20, 'r') +
                             "\" 1 1 1 None None None None 1\nEndProcessing\n"));
    EXPECT_EQ(p.name, std::string(31, 't'));
    EXPECT_EQ(p.stimuli[0].name, std::string(63, 'n'));
    EXPECT_EQ(p.trials[0].name, std::string(63, 'n'));
    EXPECT_EQ(p.trials[0].slotCount, 1) << "references are compared on the first 63 bytes";
    EXPECT_EQ(p.commands.size(), 1u);
    EXPECT_EQ(p.rules[0].name, std::string(15, 'r'));
}

TEST(ProtocolReader, TaskNameWithoutQuotedTextGivesAnEmptyName) {
    TempDir dir;
    Protocol p;
    ASSERT_TRUE(readText(p, dir, "TaskName Plain\n"));
    EXPECT_EQ(p.name, "");
    ASSERT_TRUE(readText(p, dir, "StimuliList\nEndStimuli\n"));
    EXPECT_EQ(p.name, "Test") << "without TaskName the name given to the reader stays";
}

// A trial is stored when its EndTrial is reached, but a command as soon as its line is read, so a
// file that stops early loses the one and keeps the other. Neither is reported as an error.
TEST(ProtocolReader, UnterminatedTrialIsLostOtherSectionsStay) {
    TempDir dir;
    Protocol p;
    ASSERT_TRUE(readText(p, dir, std::string(kStimuli) + "Trial TR1 5\n T1 1 1\n"));
    EXPECT_TRUE(p.trials.empty());
    ASSERT_TRUE(readText(p, dir, std::string(kStimuli) + kTrial + "PsyTest\n TR1 1 1\n"));
    EXPECT_EQ(p.commands.size(), 1u);
}

TEST(ProtocolReader, RepeatedSectionsAddToTheSameLists) {
    TempDir dir;
    Protocol p;
    ASSERT_TRUE(readText(p, dir,
                         "StimuliList\nTone a x\nEndStimuli\nStimuliList\nTone b y\nEndStimuli\n"
                         "Trial t1 5\n a 1 1\nEndTrial\nTrial t2 5\n b 1 1\nEndTrial\n"
                         "PsyTest\nt1 0 0\nEndTest\nPsyTest\nt2 0 0\nEndTest\n"));
    EXPECT_EQ(p.stimuli.size(), 2u);
    EXPECT_EQ(p.trials.size(), 2u);
    ASSERT_EQ(p.commands.size(), 2u);
    // Positions run on over the sections: t2 comes from the second Trial section and is number 1.
    EXPECT_EQ(p.commands[1].reference, 1);
}

TEST(ProtocolReader, FilesWrittenByWindowsReadAsWithLineFeeds) {
    TempDir dir;
    std::string lf = std::string("TaskName \"") + cp("Тест внимания") + "\"\nStimuliList\n  Tone " +
                     cp("Звук1") + " " + cp("звуки\\тон.wav") + "\nEndStimuli\nTrial TR1 100\n  " +
                     cp("ЗВУК1") + " 1 50\nEndTrial\nPsyTest\n  tr1 0 1\nEndTest\n";
    std::string crlf;
    for (char c : lf)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    Protocol a, b;
    ASSERT_TRUE(readText(a, dir, lf, "A.PRO"));
    ASSERT_TRUE(readText(b, dir, crlf, "B.PRO")) << protocolErrorMessage(b);
    EXPECT_EQ(b.name, cp("Тест внимания"));
    ASSERT_EQ(b.stimuli.size(), 1u);
    EXPECT_EQ(b.stimuli[0].name, cp("Звук1"));
    EXPECT_EQ(b.stimuli[0].file, cp("звуки\\тон.wav")) << "no CR is left in the last word";
    EXPECT_EQ(b.trials[0].slots[0].stimulus, 0) << "Cyrillic names compare without case";
    EXPECT_EQ(b.trials[0].slots[0].duration, 50);
    EXPECT_EQ(a.stimuli[0].file, b.stimuli[0].file);
    EXPECT_EQ(b.commands.size(), 1u);

    // Names that differ in case alone count as duplicates for Cyrillic as for Latin letters.
    Protocol dup;
    EXPECT_FALSE(
        readText(dup, dir, "StimuliList\nTone " + cp("стим") + " a\nTone " + cp("СТИМ") + " b\n"));
    EXPECT_EQ(dup.error.kind, ProtocolErrorKind::StimulusDefined);
}

TEST(ProtocolReader, ResolvesBackslashesAndLetterCaseOfThePathAndItsPtl) {
    TempDir dir;
    // The path below is asked for in capitals with backslashes, so the folders and the file must
    // be found by a search without regard to case.
    dir.write("tests/attn/attn.pro", "StimuliList\nText X1 0\nEndStimuli\n");
    std::string ptl(32, '\0');
    ptl[4] = 1; // one text item, no fonts
    TextItem item{};
    std::memcpy(item.name, "X1", 2);
    // The item's bytes go into the file as they lie in memory, so the file record and TextItem
    // have the same layout.
    ptl.append(reinterpret_cast<const char*>(&item), sizeof item);
    // Named in a letter case that matches neither attn.pro nor the requested ATTN.PRO.
    dir.write("tests/attn/Attn.ptl", ptl);

    Protocol p;
    ASSERT_TRUE(readProtocol(p, "Attn", dir.path() + "/TESTS\\ATTN\\ATTN.PRO", "ATTN"))
        << protocolErrorMessage(p);
    EXPECT_EQ(p.protocolFile, "ATTN.PRO");
    EXPECT_TRUE(p.textsLoaded);
    EXPECT_EQ(p.textItems.size(), 1u);
}

TEST(ProtocolReader, AFileErrorWhileReadingIsASyntaxErrorAndClearsTheProtocol) {
    TempDir dir;
    std::string path = dir.write("T.PRO", kStimuli);
    // It has to exist before the read to receive the error, though it is not passed in.
    test::RecordingMessageSink sink;
    FileSystemCalls saved = fileSystemCalls();
    fileSystemCalls().read = [](int, void*, size_t) -> ssize_t {
        errno = EIO;
        return -1;
    };
    Protocol p;
    bool ok = readProtocol(p, "T", path, "T");
    fileSystemCalls() = saved;
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.error.kind, ProtocolErrorKind::Syntax);
    EXPECT_EQ(p.error.line, 0);
    EXPECT_TRUE(p.stimuli.empty());
    EXPECT_EQ(sink.fileErrors.size(), 1u);
}

// The first read leaves two stimuli and mode 5 (800x600xHiColor); the second text sets neither, so
// leftovers would show.
TEST(ProtocolReader, AReadClearsWhatTheProtocolHeldBefore) {
    TempDir dir;
    Protocol p;
    ASSERT_TRUE(readText(p, dir, std::string(kStimuli) + "PsyTest 800x600xHiColor\nEndTest\n"));
    ASSERT_TRUE(readText(p, dir, "StimuliList\nEndStimuli\n"));
    EXPECT_TRUE(p.stimuli.empty());
    EXPECT_EQ(p.videoMode, 0);
    EXPECT_EQ(p.error.kind, ProtocolErrorKind::None);
}
