/*
 * Checks how tone sounds are made and edited, both as stimuli of a protocol and through the
 * command that works on a single .WPR record. A scripted dialog stands in for the operator: it
 * receives a record, fills in names and one short segment, and hands back the samples. The code
 * under test then turns the typed name into a name on disk, asks before replacing a sound that is
 * not its own, and writes the .WAV and the .WPR side by side. The tests look at the files, the
 * protocol and the number of questions asked.
 */
#include "authoring/tone_synth.h"
#include "devices/wav_file.h"
#include "editor/edit_sound_command.h"
#include "editor/sound_stimulus.h"
#include "editor/stimulus_list.h"
#include "platform/cp1251.h"
#include "platform/file.h"
#include "platform/path_resolve.h"
#include "protocol/protocol_edit.h"
#include "protocol/token_scanner.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>

namespace vokarin {
namespace {

// The tone dialog as an operator who sets a file name (and maybe a name),
// one 10 ms sine segment, and accepts.
class ScriptedToneEditor : public ToneEditor {
  public:
    // Keeps the incoming record in seen before anything else, so a test can see what the dialog
    // was given even when it is cancelled. On a cancel the record and the frames stay untouched.
    bool edit(ToneParams& record, std::vector<int16_t>& frames) override {
        seen = record;
        if (!accept)
            return false;
        std::strcpy(record.fileName, fileName.c_str());
        // An unset name keeps the one already in the record, while an empty string clears it.
        if (name)
            std::strcpy(record.name, name->c_str());
        record.segments[0] = ToneSegment{10, 0, 0, kWaveSine, kWaveOff, 1000, 0, 0, 0};
        record.totalMs = 10;
        frames = toneStereoFrames(synthesizeTone(record, 1));
        return true;
    }
    bool accept = true;
    std::string fileName = "beep.wav";
    std::optional<std::string> name;
    ToneParams seen{};
};

// Counts the questions in asked and answers them with replace. The callback captures this, so a
// Fixture must not be copied or moved while its folder is in use. The constructor just sets the
// folder's path; a test that needs a file there beforehand makes the folder itself.
struct Fixture {
    test::TempDir dir;
    SoundFolder folder;
    Protocol protocol;
    int asked = 0;
    bool replace = false;
    Fixture() {
        folder.path = dir.file("TEST");
        folder.confirmReplace = [this](const std::string&) {
            ++asked;
            return replace;
        };
    }
};

TEST(SoundStimulus, FileNamesAndTokens) {
    // The part after the last dot is replaced, so "a.b.wav" keeps "a.b". A trailing dot counts as
    // an empty extension and does not leave two dots.
    struct Case {
        const char* name;
        const char* wav;
        const char* wpr;
    } cases[] = {{"beep.wav", "beep.WAV", "beep.WPR"},
                 {"beep", "beep.WAV", "beep.WPR"},
                 {"a.b.wav", "a.b.WAV", "a.b.WPR"},
                 {"tone.", "tone.WAV", "tone.WPR"}};
    for (const Case& c : cases) {
        EXPECT_EQ(withExtension(c.name, ".WAV"), c.wav);
        EXPECT_EQ(withExtension(c.name, ".WPR"), c.wpr);
    }
    // Each separator gives its own underscore, so the comma and the tab together give two.
    EXPECT_EQ(TokenScanner::asWord("high tone,\tleft"), "high_tone__left");
    EXPECT_EQ(toneFileNameProblem(""), ToneFileNameProblem::Empty);
    // Backslashes and the names "." and ".." are refused too, not just forward slashes.
    for (const char* bad : {"../x.wav", "sub/x.wav", "C:\\x.wav", "..", "."})
        EXPECT_EQ(toneFileNameProblem(bad), ToneFileNameProblem::HasFolder) << bad;
    EXPECT_EQ(toneFileNameProblem("x.wav"), ToneFileNameProblem::None);
}

TEST(SoundStimulus, AddNewSoundWritesBothFilesAndAppendsTheStimulus) {
    Fixture f;
    Stimulus old;
    old.name = "Sound4";
    old.kind = StimulusKind::Sound;
    f.protocol.stimuli.push_back(old);
    ScriptedToneEditor editor;
    editor.fileName = "my beep.wav";
    editor.name = std::string(); // emptied: the default name comes back
    const std::optional<int> added = addNewSound(f.protocol, f.folder, editor);
    // The result is the index of the new stimulus, here 1 because Sound4 already holds index 0.
    ASSERT_EQ(added, 1);
    EXPECT_STREQ(editor.seen.name, "Sound5");
    // A new record has no file name, so the operator has to give one.
    EXPECT_EQ(editor.seen.fileName[0], '\0');
    const Stimulus& s = f.protocol.stimuli[1];
    EXPECT_EQ(s.name, "Sound5");
    EXPECT_EQ(s.kind, StimulusKind::Sound);
    EXPECT_EQ(s.file, "my_beep.WAV");
    ToneParams stored{};
    ASSERT_TRUE(readToneParams(f.folder.path + "/my_beep.WPR", stored));
    // The record keeps the typed extension in lower case, although the file on disk ends in .WAV.
    // Code that looks for the file must go through the name conversion.
    EXPECT_STREQ(stored.fileName, "my_beep.wav");
    EXPECT_EQ(stored.segments[0].duration, 10);
    std::string out;
    ASSERT_EQ(test::runCommand("soxi -s " + test::shellQuote(f.folder.path + "/my_beep.WAV"), &out),
              0);
    // 10 ms at 44100 samples per second is 441 samples per channel.
    EXPECT_EQ(out, "441\n");
    EXPECT_EQ(f.asked, 0);
}

TEST(SoundStimulus, CancelledOrRefusedChangesNothing) {
    Fixture f;
    ScriptedToneEditor cancelled;
    cancelled.accept = false;
    EXPECT_FALSE(addNewSound(f.protocol, f.folder, cancelled));
    for (const char* bad : {"", "../escape.wav", "sub/x.wav"}) {
        ScriptedToneEditor editor;
        editor.fileName = bad;
        EXPECT_FALSE(addNewSound(f.protocol, f.folder, editor)) << bad;
    }
    EXPECT_TRUE(f.protocol.stimuli.empty());
    // "../escape.wav" would land one level above the sound folder, so that is where the test
    // looks.
    EXPECT_FALSE(File::exists(f.dir.file("escape.WAV")));
    EXPECT_FALSE(File::exists(f.dir.file("escape.WPR")));
}

TEST(SoundStimulus, AnotherSoundIsReplacedOnlyAfterYes) {
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        Fixture f;
        f.replace = yes;
        std::filesystem::create_directories(f.folder.path);
        // The name differs from beep.WAV only in letter case. On a case-sensitive disk the two
        // could exist together, so after a yes the old file has to be gone and not just left
        // beside the new one.
        test::writeFile(f.folder.path + "/BEEP.wav", "other sound");
        ScriptedToneEditor editor;
        const std::optional<int> added = addNewSound(f.protocol, f.folder, editor);
        EXPECT_EQ(f.asked, 1);
        EXPECT_EQ(added.has_value(), yes);
        EXPECT_EQ(File::exists(f.folder.path + "/BEEP.wav"), !yes);
        EXPECT_EQ(File::exists(f.folder.path + "/beep.WAV"), yes);
    }
}

TEST(SoundStimulus, EditSoundKeepsItsOwnFileWithoutAsking) {
    Fixture f;
    ScriptedToneEditor editor;
    ASSERT_TRUE(addNewSound(f.protocol, f.folder, editor));
    editor.name = "Beep high";
    ASSERT_TRUE(editSound(f.protocol, 0, f.folder, editor));
    EXPECT_EQ(f.asked, 0);
    EXPECT_STREQ(editor.seen.fileName, "beep.wav"); // the dialog saw the stored record
    // The typed name is stored as one word, since a space would split it in the protocol file.
    EXPECT_EQ(f.protocol.stimuli[0].name, "Beep_high");
    EXPECT_EQ(f.protocol.stimuli[0].file, "beep.WAV");
    // A name another stimulus has already gives the next free one.
    Stimulus other;
    other.name = "Taken";
    f.protocol.stimuli.push_back(other);
    editor.name = "taken";
    ASSERT_TRUE(editSound(f.protocol, 0, f.folder, editor));
    // "taken" clashes with "Taken" because case is ignored. The sound was renamed to Beep_high
    // before, so Sound1 is free again.
    EXPECT_EQ(f.protocol.stimuli[0].name, "Sound1");
    // Not a sound, or no record: nothing.
    EXPECT_FALSE(editSound(f.protocol, 1, f.folder, editor));
    EXPECT_FALSE(editSound(f.protocol, 7, f.folder, editor));
}

TEST(SoundStimulus, AFailedWriteKeepsTheOldSound) {
    Fixture f;
    ScriptedToneEditor editor;
    ASSERT_TRUE(addNewSound(f.protocol, f.folder, editor));
    const std::string wav = f.folder.path + "/beep.WAV";
    const std::string before = test::readFile(wav);
    // The partial file cannot be made: a folder of its name is in the way.
    std::filesystem::create_directories(wav + ".partial/x");
    test::RecordingMessageSink sink;
    EXPECT_FALSE(editSound(f.protocol, 0, f.folder, editor));
    EXPECT_EQ(test::readFile(wav), before);
    ASSERT_EQ(sink.fileErrors.size(), 1u);
    // The error names the final file, not the partial one that could not be made.
    EXPECT_EQ(sink.fileErrors[0].fileName(), wav);
}

TEST(SoundStimulus, NewRecordTakesTheNextSoundName) {
    Protocol protocol;
    Stimulus s;
    s.name = "Sound12";
    protocol.stimuli.push_back(s);
    const ToneParams record = newToneRecord(protocol);
    // The number goes on from Sound12 and does not fill the gap at Sound1.
    EXPECT_STREQ(record.name, "Sound13");
    const ToneParams zero{};
    // The whole field is compared, not just the text up to the terminator, so no stray bytes may
    // follow the empty name.
    EXPECT_EQ(std::memcmp(record.fileName, zero.fileName, sizeof zero.fileName), 0);
    EXPECT_EQ(record.totalMs, 0);
}

TEST(EditSoundCommand, NewOrExistingRecordAndWhatItPrints) {
    test::TempDir dir;
    const std::string wpr = dir.file("tone.WPR");
    std::string printedPath = dir.file("printed.txt");
    // Missing: a new record named Sound1 whose file is tone.WAV.
    ScriptedToneEditor editor;
    editor.fileName = "tone.WAV";
    {
        std::FILE* out = std::fopen(printedPath.c_str(), "w");
        // No callback is given, because nothing stands in the way of a new tone.WAV and no
        // question is needed.
        EXPECT_EQ(editSoundFile(wpr, editor, {}, out), kAuthoringDone);
        // Closing flushes the output; the text is read back from the file below.
        std::fclose(out);
    }
    EXPECT_STREQ(editor.seen.name, "Sound1");
    EXPECT_STREQ(editor.seen.fileName, "tone.WAV");
    EXPECT_EQ(test::readFile(printedPath), dir.file("tone.WAV") + "\n" + wpr + "\n");
    // Existing: its record is edited, its own sound replaced without a question.
    int asked = 0;
    // The comma operator counts the question and then answers no.
    const auto ask = [&](const std::string&) { return ++asked, false; };
    editor.name = "Again";
    std::FILE* sinkFile = std::fopen("/dev/null", "w");
    EXPECT_EQ(editSoundFile(wpr, editor, ask, sinkFile), kAuthoringDone);
    // The dialog gets the stored name Sound1; "Again" is what it hands back.
    EXPECT_STREQ(editor.seen.name, "Sound1");
    EXPECT_EQ(asked, 0);
    ToneParams stored{};
    ASSERT_TRUE(readToneParams(wpr, stored));
    EXPECT_STREQ(stored.name, "Again");
    // Cancelled, another sound in the way and declined, or an unreadable record: 1.
    editor.accept = false;
    EXPECT_EQ(editSoundFile(wpr, editor, ask, sinkFile), kAuthoringNotDone);
    editor.accept = true;
    test::writeFile(dir.file("other.wav"), "x");
    EXPECT_EQ(editSoundFile(dir.file("other.WPR"), editor, ask, sinkFile), kAuthoringNotDone);
    EXPECT_EQ(asked, 1); // a new record named tone.WAV in the dialog: not its own
    // Now the existing record moves to a new file name, and the sound already there belongs to
    // someone else, so the question comes again.
    editor.fileName = "other.wav";
    EXPECT_EQ(editSoundFile(wpr, editor, ask, sinkFile), kAuthoringNotDone);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(test::readFile(dir.file("other.wav")), "x");
    test::writeFile(dir.file("short.WPR"), "short");
    EXPECT_EQ(editSoundFile(dir.file("short.WPR"), editor, ask, sinkFile), kAuthoringNotDone);
    std::fclose(sinkFile);
}

TEST(EditSoundCommand, HostileFileNamesInARecordStayInTheFolder) {
    struct Case {
        std::string fileName;  // as the record holds it (Windows-1251)
        const char* wavOnDisk; // nullptr: refused
    } cases[] = {
        {"x\"y\ny", "x_y_y.WAV"}, {utf8ToCp1251("звук 1"), "звук_1.WAV"},
        {"../evil", nullptr},     {"..", nullptr},
        {"sub/x", nullptr},       {"link", "link.WAV"}, // a symbolic link planted under the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(cp1251ToUtf8(c.fileName));
        test::TempDir root;
        const std::string outside = root.write("outside.WAV", "not ours");
        const std::string folder = root.file("TEST");
        std::filesystem::create_directory(folder);
        // The link is planted in each round, but just the last case names it. Writing through it
        // would overwrite the file outside the folder.
        std::filesystem::create_symlink(outside, folder + "/link.WAV");
        ScriptedToneEditor editor;
        editor.fileName = c.fileName;
        std::FILE* sinkFile = std::fopen("/dev/null", "w");
        // The answer is always yes, so a refusal can come from the name alone and not from a
        // declined question.
        const int done = editSoundFile(
            folder + "/tone.WPR", editor, [](const std::string&) { return true; }, sinkFile);
        std::fclose(sinkFile);

        EXPECT_EQ(test::readFile(outside), "not ours");
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root.path()))
            names.insert(entry.path().filename().string());
        // A file that escaped with "../" would show up here next to the folder.
        EXPECT_EQ(names, (std::set<std::string>{"outside.WAV", "TEST"}));
        if (!c.wavOnDisk) {
            EXPECT_EQ(done, kAuthoringNotDone);
            continue;
        }
        ASSERT_EQ(done, kAuthoringDone);
        const std::string wav = folder + "/" + c.wavOnDisk;
        EXPECT_FALSE(std::filesystem::is_symlink(wav)) << "the link is replaced, not followed";
        WaveReadFile wave;
        EXPECT_EQ(OpenWaveRead(wav, wave), WavCode::Ok);
        CloseWaveRead(wave);
        ToneParams stored{};
        // The record is written beside the sound under the sound's name, not under the tone.WPR
        // given to the command.
        ASSERT_TRUE(readToneParams(withExtension(wav, ".WPR"), stored));
        // The stored name is in Windows-1251 and has to lead back to the UTF-8 name on disk, or
        // the next edit would not find its sound.
        EXPECT_EQ(withExtension(diskName(stored.fileName), ".WAV"), c.wavOnDisk);
    }
}

} // namespace
} // namespace vokarin
