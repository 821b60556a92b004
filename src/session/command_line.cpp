/*
 * Reads the arguments of `run` and `slave`, carries out the run they ask for, prints what came of
 * it, and answers requests for help. parseRunArguments turns the words into a RunArguments or one
 * problem text; runCommandLine passes that on to the slave flow, the test flow or a simulated run
 * and hands the outcome to printOutcome. Help has to be tried first through answerHelp, because
 * the parser would take the `--help` of `run --help` for a bad test number.
 */
#include "session/command_line.h"

#include "session/edit_arguments.h"

#include "platform/cp1251.h"
#include "platform/message_sink.h"
#include "platform/stop_signal.h"
#include "protocol/task_list.h"
#include "runner/run_result.h"
#include "session/run_flow.h"
#include "session/run_flow_devices.h"
#include "session/run_status.h"
#include "session/simulated_subject_factory.h"
#include "session/start_new_task.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace vokarin {

// Each synopsis ends in a newline, since usageError and answerHelp print it without adding one.
// The extern declarations in the header make these constants visible to other files; a const at
// namespace scope is otherwise local to its own.
const char* const kProgramSynopsis =
    "usage: vokarin [--home DIR]\n"
    "       vokarin run TEST [--home DIR] [--subject NAME] [--born DATE] [--sex M|F]\n"
    "                   [--notes TEXT] [--single-trial FILE] [--event-log FILE]\n"
    "                   [--keep-incomplete]\n"
    "                   [--simulate [--accuracy P] [--rt-mean MS] [--rt-sd MS] [--seed N] "
    "[--store]]\n"
    "       vokarin slave [--home DIR]\n"
    "       vokarin tests [--home DIR]\n"
    "       vokarin edit FILE.PRO | --text FILE.PRO | --new [--home DIR]\n"
    "       vokarin edit-sound FILE.WPR [--home DIR]\n"
    "       vokarin edit-texts FILE.PRO [--new] [--home DIR]\n"
    "       vokarin browse [--home DIR]\n"
    "       vokarin help [run|slave|tests|edit|edit-sound|edit-texts|browse]\n"
    "       vokarin --version\n";
const char* const kBrowseSynopsis = "usage: vokarin browse [--home DIR]\n";
const char* const kAuthoringSynopsis = "usage: vokarin edit-sound FILE.WPR [--home DIR]\n"
                                       "       vokarin edit-texts FILE.PRO [--new] [--home DIR]\n";
const char* const kRunSynopsis =
    "usage: vokarin run TEST [--home DIR] [--subject NAME] [--born DATE] [--sex M|F]\n"
    "                   [--notes TEXT] [--single-trial FILE] [--event-log FILE]\n"
    "                   [--keep-incomplete]\n"
    "                   [--simulate [--accuracy P] [--rt-mean MS] [--rt-sd MS] [--seed N] "
    "[--store]]\n"
    "TEST is the test's number in VOKARIN.CFG, counted from 1.\n";
const char* const kSlaveSynopsis = "usage: vokarin slave [--home DIR]\n";
const char* const kTestsSynopsis =
    "usage: vokarin tests [--home DIR]\n"
    "Shows the test list dialog on VOKARIN.CFG and prints \"selected N\".\n";

// Stops at the first problem and sets `problem` only then. The words are read once from left to
// right; checks that depend on several options wait until after the loop, so the options may come
// in any order. If an option is repeated, its last value counts.
std::optional<RunArguments> parseRunArguments(const std::vector<std::string>& args,
                                              std::string& problem) {
    RunArguments out;
    if (!args.empty() && args[0] == "slave") {
        if (args.size() == 1) {
            out.slave = true;
            return out;
        }
        problem = "unexpected argument '" + args[1] + "'";
        return std::nullopt;
    }
    if (args.empty() || args[0] != "run") {
        problem = args.empty() ? "no command given" : "unknown command '" + args[0] + "'";
        return std::nullopt;
    }
    if (args.size() < 2) {
        problem = "the test number TEST is missing";
        return std::nullopt;
    }
    const std::string& test = args[1];
    // from_chars skips no blanks and stops at the first character that does not fit, so `end` must
    // reach the end of the text: "3x" stops after the 3 and is refused. The range is not checked
    // here; 0 passes and becomes index -1 in runCommandLine.
    const auto [end, error] = std::from_chars(test.data(), test.data() + test.size(), out.test);
    if (error != std::errc() || end != test.data() + test.size()) {
        problem = "TEST must be a whole number, not '" + test + "'";
        return std::nullopt;
    }
    bool simulationOptions = false;
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--keep-incomplete") {
            out.keepIncomplete = true;
            continue;
        }
        // Turning storing off here would undo a --store handled earlier, so --store only sets a
        // flag in the loop and takes effect after it. `--store --simulate` and `--simulate
        // --store` both end with store true.
        if (option == "--simulate") {
            out.simulate = true;
            out.store = false;
            continue;
        }
        if (option == "--store") {
            simulationOptions = true;
            continue;
        }
        // The pointer picks the target field and also tells the number type: the three double
        // options have one, while --seed leaves it null and is parsed into its own field.
        double* number = option == "--accuracy"  ? &out.simulated.accuracy
                         : option == "--rt-mean" ? &out.simulated.rtMeanMs
                         : option == "--rt-sd"   ? &out.simulated.rtSdMs
                                                 : nullptr;
        if (number || option == "--seed") {
            if (i + 1 >= args.size()) {
                problem = option + " needs a value";
                return std::nullopt;
            }
            const std::string& text = args[++i];
            const char* end = text.data() + text.size();
            const auto parsed = number ? std::from_chars(text.data(), end, *number)
                                       : std::from_chars(text.data(), end, out.simulated.seed);
            if (text.empty() || parsed.ec != std::errc() || parsed.ptr != end) {
                problem = option + " takes a number, not '" + text + "'";
                return std::nullopt;
            }
            simulationOptions = true;
            continue;
        }
        // The next word is taken as the value whatever it looks like, so a note may begin with a
        // dash.
        std::string* value = option == "--subject"        ? &out.subject
                             : option == "--born"         ? &out.born
                             : option == "--sex"          ? &out.sex
                             : option == "--notes"        ? &out.notes
                             : option == "--single-trial" ? &out.singleTrialFile
                             : option == "--event-log"    ? &out.eventLogFile
                                                          : nullptr;
        // A --home that is still here had no folder after it.
        if (!value && option != "--home") {
            problem = "unknown option '" + option + "'";
            return std::nullopt;
        }
        // A null `value` can only mean --home at this point.
        if (!value || i + 1 >= args.size()) {
            problem = option + " needs a value";
            return std::nullopt;
        }
        *value = args[++i];
    }
    if (!out.sex.empty() && out.sex != "M" && out.sex != "F") {
        problem = "--sex takes M or F, not '" + out.sex + "'";
        return std::nullopt;
    }
    if (simulationOptions && !out.simulate) {
        problem = "--accuracy, --rt-mean, --rt-sd, --seed and --store need --simulate";
        return std::nullopt;
    }
    if (out.simulate && std::find(args.begin(), args.end(), "--store") != args.end())
        out.store = true;
    const SimulatedSubjectSettings& s = out.simulated;
    // The comparisons are negated so that NaN is refused too: from_chars accepts "nan", and >=, <=
    // and > are false for it. Without --simulate they run on the default settings.
    if (!(s.accuracy >= 0 && s.accuracy <= 1) || !(s.rtMeanMs > 0) || !(s.rtSdMs >= 0)) {
        problem = "--accuracy takes 0..1, --rt-mean a time above 0 and --rt-sd one of 0 or more";
        return std::nullopt;
    }
    return out;
}

namespace {

// The synopsis of each command of `vokarin` (for `help COMMAND` and
// `COMMAND --help`); nullptr for a word that is none.
const char* commandSynopsis(const std::string& name) {
    static const struct {
        const char* name;
        const char* synopsis;
    } kCommands[] = {{"run", kRunSynopsis},
                     {"slave", kSlaveSynopsis},
                     {"tests", kTestsSynopsis},
                     {"edit", kEditUsage},
                     {"edit-sound", kAuthoringSynopsis},
                     {"edit-texts", kAuthoringSynopsis}};
    for (const auto& command : kCommands)
        if (name == command.name)
            return command.synopsis;
    return nullptr;
}

} // namespace

std::optional<int> answerHelp(const std::vector<std::string>& args) {
    const bool helpOption = args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
    const bool helpCommand = !args.empty() && args[0] == "help";
    // The lookup limits this form to known commands. With further words, as in `run 3 --help`, the
    // size differs and nothing is answered here.
    const bool commandHelp =
        args.size() == 2 && args[1] == "--help" && commandSynopsis(args[0]) != nullptr;
    if (!helpOption && !helpCommand && !commandHelp)
        return std::nullopt;
    // `run --help` gives "run", `help edit` gives "edit", and a lone `--help` or `help` gives an
    // empty topic, which stands for the whole program's synopsis.
    const std::string topic = commandHelp ? args[0] : args.size() >= 2 ? args[1] : "";
    if (helpCommand && args.size() > 2)
        return usageError(kProgramSynopsis, "help takes one command name");
    const char* synopsis = topic.empty() ? kProgramSynopsis : commandSynopsis(topic);
    if (!synopsis)
        return usageError(kProgramSynopsis, "no command '" + topic + "'");
    std::fputs(synopsis, stdout);
    return 0;
}

int usageError(const char* synopsis, const std::string& problem) {
    std::fprintf(stderr, "vokarin: %s\n%s", problem.c_str(), synopsis);
    return kUsageExit;
}

namespace {

// Prints what the flow shows and answers the keep-incomplete question as
// the command line asked.
class CommandLineSink final : public MessageSink {
  public:
    explicit CommandLineSink(bool keep) : keep_(keep) {}
    // The text comes in Windows-1251 and is printed as UTF-8, on stderr to keep it out of the
    // result lines. A yes/no question is answered at once from the flag, without waiting for
    // input, and whatever it asks.
    MessageAnswer show(const std::string& text, MessageButtons buttons) override {
        std::fprintf(stderr, "%s\n", cp1251ToUtf8(text).c_str());
        if (buttons == MessageButtons::YesNo)
            return keep_ ? MessageAnswer::Yes : MessageAnswer::No;
        return MessageAnswer::Ok;
    }

  private:
    bool keep_;
};

// The run with a simulated subject in place of the keyboard and mouse.
RunFlowResult simulatedRun(const RunFlowRequest& request, RunnerDeviceFactory& devices,
                           const SimulatedSubjectSettings& subject) {
    // The factory is declared before the flow, so it is destroyed after it. watch needs the flow's
    // runner, which exists only once the flow is built, and comes before run so that the factory
    // knows the runner when the run begins.
    SimulatedSubjectFactory simulated(devices, subject);
    TestRunFlow flow(request, simulated);
    simulated.watch(flow.runner());
    flow.run();
    return flow.finish();
}

// Without --sex the header holds what the start dialog offers first: "M".
RunHeader makeHeader(const RunArguments& a, const std::string& testName) {
    // The values are matched to the fields by position, so a field added or moved in
    // RunHeaderFields must be followed here. Typed text is converted from UTF-8; the sex needs no
    // conversion, being one ASCII letter.
    RunHeaderFields fields{testName,
                           "",
                           "",
                           utf8ToCp1251(a.subject),
                           utf8ToCp1251(a.born),
                           a.sex.empty() ? std::string("M") : a.sex,
                           utf8ToCp1251(a.notes)};
    stampRunHeader(fields, std::time(nullptr));
    return runHeader(fields);
}

// `result N`, then the status lines of a test run (and, for a simulated
// subject, one `score` line per score record), then the run-result message;
// where an unstored run went, and a run log that was lost, go to stderr.
void printOutcome(const RunOutcome& outcome, const RunFlowResult* run, bool simulated) {
    std::printf("result %d\n", outcome.resultCode);
    if (run)
        for (const std::string& line : runStatusLines(*run))
            std::printf("%s\n", line.c_str());
    if (run && simulated)
        for (const ScoreRecord& s : run->scores)
            std::printf("score %s targets %d correct %d omissions %d errors %d rt1 %.3f rt2 %.3f\n",
                        cp1251ToUtf8(s.name).c_str(), s.targets, s.correct, s.omissions, s.errors,
                        s.rt1, s.rt2);
    const std::string message = runResultMessage(outcome);
    if (!message.empty())
        std::printf("%s\n", cp1251ToUtf8(message).c_str());
    // stdout may be buffered while stderr is not; flushing first keeps the result lines ahead of
    // the notices when both go to the same place.
    std::fflush(stdout);
    if (run && run->unstored())
        std::fprintf(stderr, "%s\n", unstoredRunMessage(*run).c_str());
    if (run && !run->runLogFailure.empty())
        std::fprintf(stderr, "%s\n", lostRunLogLine(*run).c_str());
}

} // namespace

int runCommandLine(const std::vector<std::string>& args, const std::string& programFolder) {
    std::string problem;
    const std::optional<RunArguments> parsed = parseRunArguments(args, problem);
    if (!parsed)
        return usageError(!args.empty() && args[0] == "slave" ? kSlaveSynopsis : kRunSynopsis,
                          problem);
    catchStopSignals(); // SIGTERM and SIGINT end the run as Escape does
    CommandLineSink sink(parsed->keepIncomplete);
    // The sink is a local object registered by its address, so it has to be withdrawn before this
    // function returns.
    setMessageSink(&sink);
    ProductDeviceFactory devices(programFolder, SettingsStore::fromEnvironment());
    RunOutcome outcome;
    std::optional<RunFlowResult> run;
    if (parsed->slave) {
        outcome = runSlaveFlow(programFolder, devices);
    } else {
        RunFlowRequest request;
        request.programFolder = programFolder;
        request.testIndex = parsed->test - 1;
        TestList tests;
        std::string testName;
        // programFolder must end in a separator, as the file name is simply appended. If the list
        // cannot be read or has no such entry, the name stays empty and the flow is still started;
        // a missing test then shows in its result code.
        if (tests.read(programFolder + "VOKARIN.CFG") && request.testIndex >= 0 &&
            static_cast<size_t>(request.testIndex) < tests.count())
            testName = tests.entry(static_cast<size_t>(request.testIndex)).name;
        request.header = makeHeader(*parsed, testName);
        request.singleTrial = !parsed->singleTrialFile.empty();
        request.singleTrialFile = parsed->singleTrialFile;
        request.eventLogFile = parsed->eventLogFile;
        request.store = parsed->store;
        run = parsed->simulate ? simulatedRun(request, devices, parsed->simulated)
                               : runTestFlow(request, devices);
        // The test number as the user typed it, not the runner's index.
        if (run->outcome.resultCode == static_cast<int32_t>(RunResult::NoSuchTest))
            run->outcome.messageArgument = std::to_string(parsed->test);
        // Copied only after the message argument has been replaced, so the message names the typed
        // number: `run 99` asks for index 98 but speaks of 99.
        outcome = run->outcome;
    }
    setMessageSink(nullptr);
    printOutcome(outcome, run ? &*run : nullptr, parsed->simulate);
    // An unstored run overrides the result code, so that it can be told from the exit status. The
    // slave flow leaves `run` empty and returns its own code.
    return run && run->unstored() ? kNotStoredExit : outcome.resultCode;
}

} // namespace vokarin
