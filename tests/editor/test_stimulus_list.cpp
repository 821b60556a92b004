/*
 * Checks the stimulus list of the editor: its column texts, adding files, impulses and texts,
 * renaming, deleting and the state of the buttons. Added files are copied into the working folder
 * under free names, and the protocol records those names in Windows-1251 while the disk holds
 * UTF-8. Trials and sequence commands refer to stimuli and trials by index, so a deletion has to
 * drop the dependent records and shift the remaining references. The largest test compares
 * deletion in one pass with repeated single deletions on random protocols.
 */
#include "editor/stimulus_list.h"
#include "editor_test_util.h"
#include "platform/cp1251.h"
#include "protocol/protocol_edit.h"
#include "protocol/protocol_writer.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>

using namespace vokarin;
using namespace vokarin::test;

namespace {

TEST(StimulusList, ColumnTexts) {
    struct Case {
        Stimulus stimulus;
        const char* kind;
        const char* file;
    };
    // The column shows a text index counted from one, so 2 becomes "#3". An impulse shows no file
    // even when its record holds one.
    const Case cases[] = {
        {makeStimulus("S", StimulusKind::Sound, 0, "a.wav"), "Sound", "a.wav"},
        {makeStimulus("I", StimulusKind::Image, 0, "p.bmp"), "Image", "p.bmp"},
        {makeStimulus("P", StimulusKind::Impulse, 7, "x"), "Impulse", ""},
        {makeStimulus("T", StimulusKind::Text, 2), "Text", "#3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stimulusColumnText(c.stimulus, StimulusNameColumn), c.stimulus.name);
        EXPECT_EQ(stimulusColumnText(c.stimulus, StimulusKindColumn), c.kind);
        EXPECT_EQ(stimulusColumnText(c.stimulus, StimulusFileColumn), c.file);
    }
}

TEST(StimulusList, WithExtension) {
    EXPECT_EQ(withExtension("d/a.wav", ".WPR"), "d/a.WPR");
    EXPECT_EQ(withExtension("d/a.b.wav", ".WPR"), "d/a.b.WPR");
    // The dot belongs to the folder name, so the file has no extension and the new one is
    // appended.
    EXPECT_EQ(withExtension("d.x/a", ".WPR"), "d.x/a.WPR");
    EXPECT_EQ(withExtension("a", ".WAV"), "a.WAV");
}

// Keeps the files to add apart from the working folder. folder() ends in a slash because file
// names are appended to it directly.
struct AddFixture : ::testing::Test {
    TempDir source;
    TempDir home;
    Protocol protocol;
    std::string folder() const { return home.path() + "/TEST/"; }
    std::string sourceFile(const std::string& name, const std::string& bytes = "data") {
        return source.write(name, bytes);
    }
};

// The same file added three times: base, base1, base2, each a new Sound
// name; a name without extension adds nothing; .WPR comes along.
TEST_F(AddFixture, CopiesUnderFreeNamesAndNamesByKind) {
    const std::string wav = sourceFile("beep.wav", "RIFF");
    // The tone parameters lie beside the sound under the same base name, which is how the copy
    // finds them.
    sourceFile("beep.WPR", "params");
    const std::string bmp = sourceFile("pic.BMP", "BM");
    const std::string bare = sourceFile("noext");
    protocol.stimuli.push_back(makeStimulus("Sound7", StimulusKind::Sound, 0, "old.wav"));
    // Five paths are given and four are added. The file without an extension has no kind and is
    // skipped without stopping the rest.
    EXPECT_EQ(addStimuliFromFiles(protocol, folder(), {wav, bare, bmp, wav, wav}), 4);
    ASSERT_EQ(protocol.stimuli.size(), size_t(5));
    const char* expected[][3] = {{"Sound8", "beep.wav", "Sound"},
                                 {"Image1", "pic.BMP", "Image"},
                                 {"Sound9", "beep1.wav", "Sound"},
                                 {"Sound10", "beep2.wav", "Sound"}};
    for (int i = 0; i < 4; ++i) {
        // Index 0 is the old Sound7, so the new stimuli start at 1 and the sound numbers at 8.
        const Stimulus& s = protocol.stimuli[i + 1];
        EXPECT_EQ(s.name, expected[i][0]);
        EXPECT_EQ(s.file, expected[i][1]);
        EXPECT_STREQ(stimulusColumnText(s, StimulusKindColumn).c_str(), expected[i][2]);
        EXPECT_TRUE(std::filesystem::exists(folder() + s.file));
    }
    EXPECT_EQ(readFile(folder() + "beep1.wav"), "RIFF");
    // The parameter file takes the same number as its sound. Otherwise beep2.wav would lose its
    // record or share that of another copy.
    EXPECT_EQ(readFile(folder() + "beep2.WPR"), "params");
    EXPECT_FALSE(std::filesystem::exists(folder() + "noext"));
}

// A file taken from the working folder itself gets a second copy.
TEST_F(AddFixture, FileFromTheWorkingFolderIsCopiedAgain) {
    const std::string inside = home.write("TEST/ON.BMP", "BM");
    EXPECT_EQ(addStimuliFromFiles(protocol, folder(), {inside}), 1);
    // The number goes before the extension, and the extension keeps its letter case.
    EXPECT_EQ(protocol.stimuli[0].file, "ON1.BMP");
}

// File names become single words of the protocol file.
TEST_F(AddFixture, FileNamesBecomeOneWord) {
    const std::string files[] = {sourceFile("my sound,1.wav"), sourceFile(";x.bmp"),
                                 sourceFile("\"q.bmp")};
    EXPECT_EQ(addStimuliFromFiles(protocol, folder(), {files[0], files[1], files[2]}), 3);
    EXPECT_EQ(protocol.stimuli[0].file, "my_sound_1.wav");
    // A leading semicolon would begin a comment and a leading quote a quoted string, so both
    // become underscores.
    EXPECT_EQ(protocol.stimuli[1].file, "_x.bmp");
    EXPECT_EQ(protocol.stimuli[2].file, "_q.bmp");
    EXPECT_EQ(readFile(folder() + "my_sound_1.wav"), "data");
}

// Copies get UTF-8 names on disk whatever the source's encoding; the
// protocol holds them in Windows-1251.
TEST_F(AddFixture, CopiesGetUtf8NamesOnDisk) {
    // The first source name is in UTF-8 and the second in Windows-1251, so the encoding has to be
    // told apart for each name.
    const std::string files[] = {sourceFile("звезда цель.png"),
                                 sourceFile(utf8ToCp1251("старый.bmp")), sourceFile("a\"b.bmp")};
    EXPECT_EQ(addStimuliFromFiles(protocol, folder(), {files[0], files[1], files[2]}), 3);
    const char* expected[] = {"звезда_цель.png", "старый.bmp", "a_b.bmp"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(protocol.stimuli[i].file, utf8ToCp1251(expected[i]));
        EXPECT_EQ(readFile(folder() + expected[i]), "data") << expected[i];
    }
    // Another copy of the same name in another case is numbered.
    EXPECT_EQ(addStimuliFromFiles(protocol, folder(), {sourceFile("ЗВЕЗДА ЦЕЛЬ.png")}), 1);
    // Letter case has to be ignored for Cyrillic letters too, not just for ASCII. The copy keeps
    // the capitals of its own source.
    EXPECT_EQ(protocol.stimuli[3].file, utf8ToCp1251("ЗВЕЗДА_ЦЕЛЬ1.png"));
}

// A name taken in another letter case is not free.
TEST_F(AddFixture, FreeNamesIgnoreLetterCase) {
    home.write("TEST/A.WAV", "x");
    EXPECT_EQ(freeFileName(folder(), "a", ".wav"), "a1.wav");
}

TEST_F(AddFixture, NoWorkingFolderAddsNothing) {
    // A plain file under the folder's name keeps the folder from being made, so no copy can
    // succeed and no stimulus may be added.
    home.write("TEST", "a file where the folder should be");
    EXPECT_EQ(addStimuliFromFiles(protocol, folder(), {sourceFile("a.wav")}), 0);
    EXPECT_TRUE(protocol.stimuli.empty());
}

TEST(StimulusList, ImpulsesAndTextStimuli) {
    Protocol p;
    addImpulse(p);
    addImpulse(p);
    EXPECT_EQ(p.stimuli[1].name, "Impulse2");
    EXPECT_EQ(p.stimuli[1].codeOrTextIndex, 0);
    addTextItem(p, defaultTextItem("Hello"));
    addTextItem(p, defaultTextItem("World"));
    EXPECT_EQ(addTextStimuli(p), 2);
    // Both texts already have their stimuli, so a second call adds nothing.
    EXPECT_EQ(addTextStimuli(p), 0);
    ASSERT_EQ(p.stimuli.size(), size_t(4));
    EXPECT_EQ(p.stimuli[3].name, "World");
    // The stimulus points to its text by index from zero: World is the second text.
    EXPECT_EQ(p.stimuli[3].codeOrTextIndex, 1);
}

TEST(StimulusList, RenameInPlace) {
    struct Case {
        std::string typed, stored;
    };
    // Separators become underscores, and a name is cut to 61 characters: 70 letters lose nine. The
    // Cyrillic row is given in Windows-1251, the encoding of the protocol in memory.
    const Case cases[] = {
        {"a b\tc,d", "a_b_c_d"},
        {std::string(70, 'x'), std::string(61, 'x')},
        {utf8ToCp1251("Звук 1"), utf8ToCp1251("Звук_1")},
    };
    for (const Case& c : cases) {
        Protocol p;
        p.stimuli.push_back(makeStimulus("Text1", StimulusKind::Text, 0));
        addTextItem(p, defaultTextItem("Text1"));
        EXPECT_EQ(renameStimulus(p, 0, c.typed), c.stored);
        EXPECT_EQ(p.stimuli[0].name, c.stored);
        // The text item is renamed with its stimulus, as the two are paired by name.
        EXPECT_EQ(textItemName(p.textItems[0]), c.stored);
    }
}

// A protocol of every kind of reference for the deletion tests.
Protocol referencedProtocol(std::mt19937& random) {
    // The generator comes in by reference, so each call goes on in the same random sequence and
    // gives a different protocol.
    Protocol p;
    const int stimuli = 12;
    for (int i = 0; i < stimuli; ++i) {
        const bool text = random() % 3 == 0;
        p.stimuli.push_back(makeStimulus("S" + std::to_string(i),
                                         text ? StimulusKind::Text : StimulusKind::Image, 0,
                                         "f" + std::to_string(i)));
    }
    int item = 0;
    for (Stimulus& s : p.stimuli)
        if (s.kind == StimulusKind::Text) {
            // Mostly in order, now and then out of order or out of range.
            s.codeOrTextIndex = random() % 5 == 0 ? static_cast<int>(random() % 6) : item;
            addTextItem(p, defaultTextItem("T" + std::to_string(item++)));
        }
    for (int t = 0; t < 8; ++t) {
        Trial trial = makeTrial("TR" + std::to_string(t), {});
        // A trial has one to three slots, and a stimulus may be drawn twice for it. Such a trial
        // must still be counted and removed once.
        const int slots = 1 + random() % 3;
        for (int k = 0; k < slots; ++k)
            trial.slots[trial.slotCount++] =
                TrialStimulus{static_cast<int>(random() % stimuli), 10, 10};
        p.trials.push_back(trial);
    }
    for (int c = 0; c < 40; ++c) {
        switch (random() % 4) {
        case 0:
            p.commands.push_back(showCommand(CommandType::ShowPicture, random() % stimuli));
            break;
        case 1:
            p.commands.push_back(showCommand(CommandType::SetBackground, random() % stimuli));
            break;
        case 2:
            // A wait refers to neither a stimulus nor a trial, so no deletion may take it along.
            p.commands.push_back(Command{CommandType::Wait, 0, 0, 50});
            break;
        default:
            p.commands.push_back(trialCommand(random() % 8));
        }
    }
    return p;
}

// Deleting a selection in one pass leaves what deleting its rows one by
// one from the last leaves, and takes along the trials and sequence lines
// that the question before it counts.
TEST(StimulusList, DeleteSelectedEqualsOneByOne) {
    // The fixed seed repeats the same 300 protocols on each run, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(15);
    for (int round = 0; round < 300; ++round) {
        Protocol bulk = referencedProtocol(random);
        Protocol single = bulk;
        std::vector<int> selected;
        for (int i = 0; i < static_cast<int>(bulk.stimuli.size()); ++i)
            if (random() % 3 == 0)
                selected.push_back(i);
        // Goes from the highest index down, because deleting a stimulus shifts the ones after it
        // and would make the remaining selected indexes wrong.
        for (auto i = selected.rbegin(); i != selected.rend(); ++i)
            deleteStimulus(single, *i);
        // The count has to be taken before the deletion, while the selected indexes still fit the
        // list.
        const DeletionDependents counted = stimulusDependents(bulk, selected);
        const size_t trials = bulk.trials.size();
        const size_t commands = bulk.commands.size();
        deleteStimuli(bulk, selected);
        ASSERT_EQ(trials - bulk.trials.size(), size_t(counted.trials)) << "round " << round;
        ASSERT_EQ(commands - bulk.commands.size(), size_t(counted.sequenceLines))
            << "round " << round;
        ASSERT_EQ(protocolText(bulk), protocolText(single)) << "round " << round;
        // The text items and the indexes to them are also compared directly, so a wrong link shows
        // even where the written text looks the same.
        ASSERT_EQ(bulk.textItems.size(), single.textItems.size());
        for (size_t i = 0; i < bulk.textItems.size(); ++i)
            ASSERT_EQ(textItemName(bulk.textItems[i]), textItemName(single.textItems[i]));
        for (size_t i = 0; i < bulk.stimuli.size(); ++i)
            ASSERT_EQ(bulk.stimuli[i].codeOrTextIndex, single.stimuli[i].codeOrTextIndex);
    }
}

// A picture used by a trial: the trial and its sequence entries go.
TEST(StimulusList, DeletingAPictureRemovesItsTrials) {
    Protocol p;
    p.stimuli = {makeStimulus("A", StimulusKind::Image, 0, "a.bmp"),
                 makeStimulus("B", StimulusKind::Image, 0, "b.bmp")};
    p.trials = {makeTrial("TA", {0}), makeTrial("TB", {1})};
    p.commands = {trialCommand(0), trialCommand(1), showCommand(CommandType::ShowPicture, 1),
                  trialCommand(0)};
    // Deleting A at index 0 drops TA and both commands that run it. TB moves from trial 1 to 0,
    // and its slot and the ShowPicture command move from stimulus 1 to 0.
    deleteStimuli(p, {0});
    ASSERT_EQ(p.trials.size(), size_t(1));
    EXPECT_EQ(p.trials[0].name, "TB");
    EXPECT_EQ(p.trials[0].slots[0].stimulus, 0);
    ASSERT_EQ(p.commands.size(), size_t(2));
    EXPECT_EQ(p.commands[0].reference, 0);
    EXPECT_EQ(p.commands[1].type, CommandType::ShowPicture);
    EXPECT_EQ(p.commands[1].reference, 0);
}

TEST(StimulusList, Buttons) {
    TempDir home;
    const std::string folder = home.path() + "/";
    // The contents are no real sound or record: the buttons depend on whether the files exist.
    home.write("s.wav", "x");
    home.write("s.WPR", "x");
    home.write("n.wav", "x");
    Protocol p;
    p.stimuli = {makeStimulus("S", StimulusKind::Sound, 0, "s.wav"),
                 makeStimulus("N", StimulusKind::Sound, 0, "n.wav"),
                 makeStimulus("G", StimulusKind::Sound, 0, "gone.wav"),
                 makeStimulus("I", StimulusKind::Impulse)};
    struct Case {
        int current, selected;
        bool edit, play, remove;
    };
    // Edit and play need exactly one selected row. S has both files and allows both, N has no .WPR
    // and can just be played, and the file of G is gone. Remove follows the number of selected
    // rows, so it works without a focused row.
    const Case cases[] = {
        {-1, 0, false, false, false}, {0, 1, true, true, true},   {0, 2, false, false, true},
        {1, 1, false, true, true},    {2, 1, false, false, true}, {3, 1, false, false, true},
        {-1, 4, false, false, true}, // all selected, no row focused
    };
    for (const Case& c : cases) {
        const StimulusButtons b = stimulusButtons(p, c.current, c.selected, folder);
        EXPECT_EQ(b.editSound, c.edit) << c.current << "/" << c.selected;
        EXPECT_EQ(b.playSound, c.play) << c.current << "/" << c.selected;
        EXPECT_EQ(b.remove, c.remove) << c.current << "/" << c.selected;
    }
}

} // namespace
