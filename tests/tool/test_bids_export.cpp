// vokarin-tool bids, run as the real program; the files read back by the
// BIDS validator and by MNE-Python as annotations of a recording whose
// markers are the run's codes.
#include "platform/cp1251.h"
#include "runner/run_log.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace vokarin;
using vokarin::test::TempDir;

namespace {

// Two trials of a picture and a tone; codes at every entry.
const char* const kProtocol = "TaskName \"Oddball\"\r\nStimuliList\r\n"
                              "  Image Pic pic.bmp\r\n  Tone Beep beep.wav\r\nEndStimuli\r\n"
                              "Trial Standard 1000\r\n  Pic 100 200\r\n  Beep 300 0\r\nEndTrial\r\n"
                              "Trial Rare 1000\r\n  Pic 100 150\r\nEndTrial\r\n"
                              "PsyTest\r\n  Standard 500 3\r\n  Rare 500 5\r\nEndTest\r\n";

// The log of a run of it: the code of each entry sent a little after its
// record's millisecond, one key press.
std::string runLog(const std::string& protocol) {
    RunLogHeader header;
    header.protocol = protocol;
    // Each record is kind (0 stimulus, 1 response), time in milliseconds, code, then entry before
    // trial. The key press at 2650 therefore falls between the tone of trial 0 at 2300 and the
    // picture of trial 1 at 3600. The tuples below give trial before entry, the other way round.
    const std::vector<EventRecord> records = {
        {0, 2100, 3, 0, 0}, {0, 2300, 3, 1, 0}, {1, 2650, 57, 0, 0}, {0, 3600, 5, 0, 1}};
    std::string comments;
    // The naming of the first element as a tuple lets the list's type be deduced for the plain
    // braces after it. The key press has no line here because nothing was sent for it, so its
    // onset has to come from its record's millisecond.
    for (const auto& [trial, entry, us] :
         {std::tuple{0, 0, 2100400}, {0, 1, 2300250}, {1, 0, 3600700}}) {
        EventTiming e;
        e.kind = TrialEventKind::SendCode;
        e.trial = trial;
        e.entry = entry;
        // Rounds down to the record's millisecond: 2100400 gives 2100000, the 2100 of the first
        // record. The gap between due and performed is what tells the two apart in the export: the
        // tone's onset is 0.199850 from the performed times but would be 0.200000 from the due
        // ones.
        e.dueUs = us - us % 1000;
        e.performedUs = us;
        comments += timingCommentLine(e);
    }
    return runLogText(header, records, {}, comments);
}

// The script takes its reference times from the log's done_us values, not from the exported table,
// so an error in the onsets can't cancel out. The last code, 1.5003 s after the first, lands on
// sample (1 + 1.5003) * 10000 = 25003. Rounding to a sample costs at most 0.05 ms, well inside the
// 1 ms allowed. Responses are left out of the comparison since they have no marker, and the
// lengths are compared first because zip would silently drop a surplus row. The validator is given
// a path built from the file name, so it judges the naming and not the contents.
const char* const kReadBack = R"PY(
import csv, json, re, sys
import numpy as np
import mne
from bids_validator import BIDSValidator
tsv, sidecar, log = sys.argv[1:4]
for path in (tsv, sidecar):
    assert BIDSValidator().is_bids('/sub-01/eeg/' + path.split('/')[-1]), path
rows = list(csv.DictReader(open(tsv, encoding='utf-8'), delimiter='\t'))
columns = ['onset', 'duration', 'trial_type', 'value', 'stim_file', 'response_time', 'response_code']
assert list(rows[0].keys()) == columns, rows[0].keys()
assert set(json.load(open(sidecar, encoding='utf-8'))) == set(columns)
sent = [int(m[1]) for m in re.finditer(r'# event SendCode trial \d+ entry \d+ due_us \d+ done_us (\d+)', open(log).read())]
values = [int(r['value']) for r in rows if r['value'] != 'n/a']
# A 10 kHz recording starting 1 s before the first code, the codes as markers.
sfreq, lead = 10000.0, 1.0
data = np.zeros((1, int((lead + (sent[-1] - sent[0]) / 1e6 + 1) * sfreq)))
for us, value in zip(sent, values):
    data[0, int(round((lead + (us - sent[0]) / 1e6) * sfreq))] = value
raw = mne.io.RawArray(data, mne.create_info(['STI'], sfreq, ['stim']), verbose=False)
markers = mne.find_events(raw, stim_channel='STI', verbose=False)
stimuli = [r for r in rows if r['trial_type'] != 'response']
raw.set_annotations(mne.Annotations(
    [lead + float(r['onset']) for r in rows],
    [0.0 if r['duration'] == 'n/a' else float(r['duration']) for r in rows],
    [r['trial_type'] for r in rows]))
onsets = [a['onset'] for a in raw.annotations if a['description'] != 'response']
assert len(onsets) == len(markers) == len(stimuli), (onsets, markers)
for onset, marker, row in zip(onsets, markers, stimuli):
    assert abs(onset - marker[0] / sfreq) <= 0.001, (onset, marker)
    assert marker[2] == int(row['value'])
print('ok')
)PY";

// Checks the export twice: against exact text worked out by hand, then through the Python script,
// which reads the same files and log independently.
TEST(BidsExport, FilesPassTheValidatorAndLineUpWithTheCodesInMne) {
    TempDir dir;
    const std::string protocol = dir.write("ODDBALL.PRO", kProtocol);
    const std::string log = dir.write("run.tsv", runLog(protocol));
    const std::string script = dir.write("read_back.py", kReadBack);
    std::string printed;
    ASSERT_EQ(test::runCommand(std::string(VOKARIN_TOOL_PATH) + " bids " + test::shellQuote(log) +
                                   " --subject 01 --task oddball --run 2 --out " +
                                   test::shellQuote(dir.path()),
                               &printed),
              0);
    const std::string stem = dir.file("sub-01_task-oddball_run-2_events");
    EXPECT_EQ(printed, stem + ".tsv\n" + stem + ".json\n");
    // Onsets count from the first code sent, at 2100400 us. The key press at 2650 ms gives 2650000
    // - 2100400 = 0.549600 s, and its response time runs from the latest code before it, the
    // tone's: 2650000 - 2300250 = 0.349750 s. Durations come from the protocol, 200 and 150 ms for
    // the pictures, and the tone's 0 becomes n/a.
    EXPECT_EQ(test::readFile(stem + ".tsv"),
              "onset\tduration\ttrial_type\tvalue\tstim_file\tresponse_time\tresponse_code\n"
              "0.000000\t0.200000\tStandard\t3\tpic.bmp\tn/a\tn/a\n"
              "0.199850\tn/a\tStandard\t3\tbeep.wav\tn/a\tn/a\n"
              "0.549600\tn/a\tresponse\tn/a\tn/a\t0.349750\t57\n"
              "1.500300\t0.150000\tRare\t5\tpic.bmp\tn/a\tn/a\n");
    // Error output is merged in so that a failed assertion's traceback shows up in the test's
    // message. It also means that a stray warning would break the exact comparison with "ok"
    // below, hence the verbose=False in the script.
    std::string result;
    EXPECT_EQ(test::runCommand("/usr/bin/python3 " + test::shellQuote(script) + " " +
                                   test::shellQuote(stem + ".tsv") + " " +
                                   test::shellQuote(stem + ".json") + " " + test::shellQuote(log) +
                                   " 2>&1",
                               &result),
              0)
        << result;
    EXPECT_EQ(result, "ok\n");
}

TEST(BidsExport, LabelsThatAreNotLettersAndDigitsAreRefused) {
    TempDir dir;
    const std::string log = dir.write("run.tsv", runLog(dir.write("T.PRO", kProtocol)));
    // The options go to the shell unquoted, so that they split into separate arguments. Besides
    // the two bad labels, the list covers a run number of 0 and a missing --out; all end with
    // status 2.
    for (const char* options : {"--subject ../x --task a --out .", "--subject 1 --task a_b --out .",
                                "--subject 1 --task a --run 0 --out .", "--subject 1 --task a"}) {
        SCOPED_TRACE(options);
        EXPECT_EQ(test::runCommand(std::string(VOKARIN_TOOL_PATH) + " bids " +
                                   test::shellQuote(log) + " " + options + " 2>/dev/null"),
                  2);
    }
}

TEST(BidsExport, HostileNamesStayInTheOutputFolderAndReadBack) {
    // The protocol in a Cyrillic folder (UTF-8, or the Windows-1251 bytes a
    // copy from Windows leaves) with a quote and Cyrillic in its file names;
    // a link planted under the output's name points outside.
    for (const bool utf8Folder : {true, false}) {
        SCOPED_TRACE(utf8Folder ? "UTF-8 folder" : "Windows-1251 folder");
        TempDir dir;
        const std::string folder = utf8Folder ? "Тест" : utf8ToCp1251("Тест");
        std::string protocolText = kProtocol;
        // The lengths 7 and 8 are those of "pic.bmp" and "beep.wav". The new picture name is put
        // in as Windows-1251 bytes, while the table is searched for it in UTF-8 further down, so
        // the export has to convert it.
        protocolText.replace(protocolText.find("pic.bmp"), 7, utf8ToCp1251("звезда\"цель.bmp"));
        protocolText.replace(protocolText.find("beep.wav"), 8, "sub\\beep.wav");
        const std::string protocol =
            dir.write(folder + "/" + utf8ToCp1251("Тест.PRO"), protocolText);
        // The log names the protocol as the runner does: its path on disk,
        // here spelt in UTF-8 whatever the folder's bytes.
        const std::string log = dir.write("run.tsv", runLog(dir.file("Тест/Тест.PRO")));
        const std::string outside = dir.write("outside.tsv", "not ours");
        const std::string out = dir.file("выход");
        std::filesystem::create_directory(out);
        std::filesystem::create_symlink(outside, out + "/sub-01_task-a_events.tsv");

        ASSERT_EQ(test::runCommand(std::string(VOKARIN_TOOL_PATH) + " bids " +
                                   test::shellQuote(log) + " --subject 01 --task a --out " +
                                   test::shellQuote(out) + " >/dev/null"),
                  0)
            << protocol;
        // The link must be replaced, not written through. The names listed below can't show this,
        // as a link and a file look alike there; the untouched target together with the table's
        // new contents does.
        EXPECT_EQ(test::readFile(outside), "not ours");
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out))
            names.insert(entry.path().filename().string());
        // An exact set, so a leftover temporary file would fail the test too.
        EXPECT_EQ(names,
                  (std::set<std::string>{"sub-01_task-a_events.tsv", "sub-01_task-a_events.json"}));
        const std::string tsv = test::readFile(out + "/sub-01_task-a_events.tsv");
        // Tabs on both sides pin the whole field: the quote is neither doubled nor wrapped in
        // further quotes, and the backslash of the next name isn't turned into a slash.
        EXPECT_NE(tsv.find("\tзвезда\"цель.bmp\t"), std::string::npos) << tsv;
        EXPECT_NE(tsv.find("\tsub\\beep.wav\t"), std::string::npos) << tsv;
    }
    // Labels become file names: anything but ASCII letters and digits is refused.
    TempDir dir;
    const std::string log = dir.write("run.tsv", runLog(dir.write("T.PRO", kProtocol)));
    // Quoted for the shell, unlike the options in the earlier test, so that the newline, the quote
    // and the slash reach the program inside one argument.
    for (const char* label : {"Тест", "a\nb", "a\"b", "..", "a/b"}) {
        SCOPED_TRACE(label);
        EXPECT_EQ(test::runCommand(std::string(VOKARIN_TOOL_PATH) + " bids " +
                                   test::shellQuote(log) + " --subject " + test::shellQuote(label) +
                                   " --task a --out " + test::shellQuote(dir.path()) +
                                   " 2>/dev/null"),
                  2);
    }
}

} // namespace

namespace {

// The sidecar says what the onsets count from, which depends on the log: its
// first code, in slave mode the recording program's first start, else its
// first record. A log without records has no events and is refused.
TEST(BidsExport, TheSidecarDescribesTheLogItCameFrom) {
    TempDir dir;
    const std::string protocol = dir.write("T.PRO", kProtocol);
    const std::string head = "# vokarin run log\r\n# protocol " + protocol + "\r\n";
    // One stimulus and one response, shared by the first three cases. Records are thus present
    // even where a code or a start decides the wording, which shows that those take precedence
    // over the first record.
    const std::string mouse = "0\t2100\t3\t0\t0\r\n1\t2500\t256\t0\t0\r\n";
    struct Case {
        const char* what;
        std::string log;
        int status;
        const char* says; // in the sidecar's onset, or on stderr
    } cases[] = {
        {"codes",
         head + mouse + "# event SendCode trial 0 entry 0 due_us 2100000 done_us 2100300\r\n", 0,
         "from the run's first synchronisation code"},
        {"slave mode",
         head + mouse + "# event StartCode trial 0 entry 0 due_us 2000000 done_us 2000000\r\n", 0,
         "from the recording program's first trial start"},
        {"no codes", head + mouse, 0, "from the run's first logged event"},
        {"no events",
         head + "# onset trial 0 entry 0 due_us 2100000 flip_us 2100300 shown_us 2116000\r\n", 1,
         "holds no stimulus or response records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string log = dir.write("run.tsv", c.log);
        // A folder of its own for each case, so a sidecar from an earlier case can't satisfy a
        // later one. The test doesn't create it; the tool has to. The case names contain spaces,
        // which is why the path is quoted.
        const std::string out = dir.file(std::string("out-") + c.what);
        const test::CommandOutput r =
            test::runCapturing(std::string(VOKARIN_TOOL_PATH) + " bids " + test::shellQuote(log) +
                               " --subject 1 --task t --out " + test::shellQuote(out));
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::string sidecar = test::readFile(out + "/sub-1_task-t_events.json");
        // A log without records ends with status 1, apart from the 2 that bad options give. An
        // onset comment line alone doesn't count as an event.
        if (c.status != 0) {
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
            EXPECT_EQ(sidecar, "");
            continue;
        }
        EXPECT_NE(sidecar.find(c.says), std::string::npos) << sidecar;
        // The left button is written as 256, and described so.
        EXPECT_NE(test::readFile(out + "/sub-1_task-t_events.tsv").find("\t256\n"),
                  std::string::npos);
        EXPECT_NE(sidecar.find("256 + the mouse button (256 left"), std::string::npos);
    }
}

} // namespace
