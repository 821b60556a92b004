// vokarin-tool on a full disk (a file size limit below what it writes): each
// command that writes reports the file error and exits 1, instead of being
// killed by SIGXFSZ, and leaves no partial file behind.
#include "database/run_fixture.h"
#include "database/store_run.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace vokarin::test {
namespace {

// Runs each writing command of the tool under a file size limit of zero and checks its exit
// status, the file its message names and the folders it could have left something in. The input
// files are laid out beforehand without a limit, since it applies only inside the child shell. A
// last db-recover without the limit shows that the kept run survived the failures.
const std::string kDemoProtocol = VOKARIN_BIN_DIR "/GONOGO/GONOGO.PRO";

// The files left in `folder` (names), sorted.
std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    // Folders are listed as well as files, so an empty job folder left behind is noticed too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ToolFullDisk, EachWritingCommandReportsTheFileErrorAndExits1) {
    TempDir dir;
    const std::string out = dir.file("out");
    const std::string data = dir.file("data");
    const std::string jobs = dir.file("jobs");
    // Separate folders keep what a command leaves behind apart from the input files, so out and
    // jobs must be empty after every case.
    for (const std::string& folder : {out, data, jobs})
        std::filesystem::create_directory(folder);
    writeFile(dir.file("run.tsv"), "# vokarin run log\r\n# protocol " + kDemoProtocol +
                                       "\r\n0\t100\t1\t0\t1\r\n1\t400\t57\t0\t1\r\n");
    createRunTable(dir.file("VKRBASE.DBF"));
    writeFile(dir.file("TITLE.DOC"), readFile(VOKARIN_BIN_DIR "/TITLE.DOC"));
    createRunTable(data + "/RECOVERY.DBF", {{.subject = "Kept"}});
    const std::string stillThere = readFile(data + "/RECOVERY.DBF");

    struct Case {
        const char* what;
        std::string args;
        // For bids this is the .partial name, and for report the folder given as TMPDIR.
        std::string named; // the file the message names
    } cases[] = {
        {"write", "write " + shellQuote(kDemoProtocol) + " " + shellQuote(out + "/Тест.PRO"),
         out + "/Тест.PRO"},
        {"bids",
         "bids " + shellQuote(dir.file("run.tsv")) + " --subject 01 --task go --out " +
             shellQuote(out),
         out + "/sub-01_task-go_events.tsv.partial"},
        {"db-recover", "db-recover " + shellQuote(dir.file("VKRBASE.DBF")),
         dir.file("VKRBASE.DBF")},
        {"report",
         "report " + shellQuote(data + "/RECOVERY.DBF") + " 1 --home " + shellQuote(dir.path()),
         jobs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit set by ulimit survives exec, so the tool inherits it; its path arrives as $0
        // and its arguments as $@.
        std::string printed;
        // The limit only for the tool; its messages go through a pipe.
        const int code =
            runCommand("VOKARIN_DATA_DIR=" + shellQuote(data) + " TMPDIR=" + shellQuote(jobs) +
                           " sh -c 'ulimit -f 0; exec \"$0\" \"$@\"' " +
                           shellQuote(VOKARIN_TOOL_PATH) + " " + c.args + " 2>&1",
                       &printed);
        EXPECT_EQ(code, 1) << printed;
        EXPECT_NE(printed.find(c.named), std::string::npos) << printed;
        EXPECT_EQ(filesIn(out), std::vector<std::string>{}) << "nothing half-written";
        EXPECT_EQ(filesIn(jobs), std::vector<std::string>{}) << "no job folder left";
    }
    // A failed db-recover must not alter the table it recovers from, or the run would be lost.
    EXPECT_EQ(readFile(data + "/RECOVERY.DBF"), stillThere) << "the kept run stays kept";
    std::string printed;
    // The same command now succeeds, so its failure above came from the limit and not from the
    // files.
    EXPECT_EQ(runCommand("VOKARIN_DATA_DIR=" + shellQuote(data) + " " +
                             shellQuote(VOKARIN_TOOL_PATH) + " db-recover " +
                             shellQuote(dir.file("VKRBASE.DBF")),
                         &printed),
              0);
    EXPECT_EQ(printed, "recovered 1\n");
}

} // namespace
} // namespace vokarin::test
