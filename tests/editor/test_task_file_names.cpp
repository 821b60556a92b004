// A test left under Windows-1251 names takes UTF-8 names when it is saved.
#include "editor/task_file_names.h"
#include "platform/cp1251.h"
#include "platform/path_resolve.h"
#include "protocol/task_list.h"
#include "support/cp1251_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace vokarin::test {
namespace {

namespace fs = std::filesystem;

Stimulus stimulus(StimulusKind kind, const std::string& file) {
    Stimulus s;
    s.kind = kind;
    s.file = file;
    return s;
}

TEST(TestFileNames, ALegacyTestIsRenamedToUtf8WhenSaved) {
    TempDir dir;
    const std::string home = dir.path() + "/";
    const std::string legacy = cp("Тест_1") + "/";
    dir.write(legacy + cp("Тест_1.PRO"), "protocol");
    // No stimulus names this file or the .wpr below, yet both must be renamed along with the files
    // that the protocol lists.
    dir.write(legacy + cp("Тест_1.PTL"), "texts");
    dir.write(legacy + cp("звезда.png"), "picture");
    // In capitals on disk but in small letters in the protocol: the rename may not depend on the
    // two being spelled in the same case.
    dir.write(legacy + cp("ЗВУК.WAV"), "sound");
    dir.write(legacy + cp("звук.wpr"), "record");
    dir.write(legacy + "plain.bmp", "ascii");
    dir.write(cp("чужой.bmp"), "outside the working folder");

    Protocol protocol;
    protocol.workingFolder = cp("Тест_1");
    protocol.protocolFile = cp("Тест_1.PRO");
    // Two of these have nothing to rename inside the folder: ..\чужой.bmp lies above it and must
    // keep its old bytes, and нет.bmp does not exist, which must not stop the rest.
    protocol.stimuli = {stimulus(StimulusKind::Image, cp("звезда.png")),
                        stimulus(StimulusKind::Sound, cp("звук.wav")),
                        stimulus(StimulusKind::Image, "PLAIN.BMP"),
                        stimulus(StimulusKind::Image, cp("..\\чужой.bmp")),
                        stimulus(StimulusKind::Image, cp("нет.bmp"))};
    TestList list;
    list.append({cp("Тест 1"), protocol.protocolFile, protocol.workingFolder});
    const std::string found = list.protocolPath(home, 0);
    ASSERT_EQ(found, home + legacy + cp("Тест_1.PRO")) << "found under its old bytes";

    // The list takes no part in the rename, so its entry still holds the Windows-1251 names;
    // protocolPath must find the UTF-8 file from them further down.
    const std::string saved = renameTestFilesToUtf8(home, protocol, found);
    EXPECT_EQ(saved, home + "Тест_1/Тест_1.PRO");
    EXPECT_EQ(readFile(saved), "protocol");
    // Letter case stays as it was on disk; only the encoding changes.
    EXPECT_EQ(namesIn(home + "Тест_1"),
              (std::set<std::string>{"Тест_1.PRO", "Тест_1.PTL", "звезда.png", "ЗВУК.WAV",
                                     "звук.wpr", "plain.bmp"}));
    EXPECT_EQ(namesIn(home), (std::set<std::string>{"Тест_1", cp("чужой.bmp")}));
    EXPECT_EQ(list.protocolPath(home, 0), saved);

    // Saved again: nothing left to rename.
    EXPECT_EQ(renameTestFilesToUtf8(home, protocol, saved), saved);
}

// The folder that holds the protocol is not the workingFolder it names, so only the file is
// renamed: Где-то keeps its Windows-1251 bytes in the expected path.
TEST(TestFileNames, AProtocolOutsideItsWorkingFolderKeepsTheFoldersName) {
    TempDir dir;
    const std::string elsewhere = cp("Где-то") + "/";
    dir.write(elsewhere + cp("Тест.PRO"), "protocol");
    Protocol protocol;
    protocol.workingFolder = cp("Другая");
    const std::string saved =
        renameTestFilesToUtf8(dir.path() + "/", protocol, dir.file(elsewhere + cp("Тест.PRO")));
    EXPECT_EQ(saved, dir.file(elsewhere + "Тест.PRO"));
    EXPECT_EQ(readFile(saved), "protocol");
}

} // namespace
} // namespace vokarin::test
