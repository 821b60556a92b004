// CTaskRunner performs tests: one test started from the main menu, or any
// number of tests in one period of slave mode. It owns every device from Init
// to Release and reaches them only through their interfaces, so the product
// runs it on the real screen, sound output, input and ports, and tests run it
// on scripted devices with a virtual clock.
//
// Every failure is a RunResult, with an ErrorSubCode and a detail text where
// the failing step names itself; the runner shows nothing (except the
// slave-mode messages it writes on the stimulus screen).
#pragma once

#include "devices/bitmap.h"
#include "devices/sound_device.h"
#include "platform/clock.h"
#include "platform/priority.h"
#include "protocol/protocol.h"
#include "protocol/task_list.h"
#include "runner/event_timing.h"
#include "runner/run_result.h"
#include "runner/trial_schedule.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

namespace vokarin {

class Display;
class FontCache;
class ResponseInput;
class RunnerDeviceFactory;
class SyncLink;
class SyncMarker;
class TestSignalLines;
struct ReplyPiece; // a piece of a slave-mode reply (slave_loop.cpp)

// Reads the protocol file at `path` of test `entry` into `out`; false when it
// does not read.
using ProtocolReadFn =
    std::function<bool(const std::string& path, const TestEntry& entry, Protocol& out)>;

// Where a run's trial failed, and the settings its schedule was made with.
struct TrialFailure {
    int32_t command = -1;  // the sequence command, -1 when no trial failed
    int32_t trial = -1;    // its trial
    int32_t stimulus = -1; // the stimulus of the late event or the sound not placed, -1 none
    ScheduleSettings settings;
};

class CTaskRunner {
  public:
    static constexpr const char* kOwnerName = "Vokarin";
    static constexpr size_t kRunnableTests = 64; // only the first 64 tests can be run
    static constexpr size_t kPreloadLimit =
        256; // from this many stimuli on, each trial loads its own
    static constexpr uint32_t kFinalWaitMs = 1000;
    static constexpr uint32_t kResumeAfterPauseMs = 2000;
    static constexpr uint32_t kFlipToleranceMs = 5;
    static constexpr uint32_t kSyncQueueSize = 1048576;
    // Input (and, in slave mode, link) polls while a loop waits: several a
    // millisecond, as answers are timed to the millisecond; the thread sleeps
    // between them.
    static constexpr int64_t kPollPeriodUs = 250;

    CTaskRunner(RunnerDeviceFactory& devices, ProtocolReadFn readProtocol);
    ~CTaskRunner();
    CTaskRunner(const CTaskRunner&) = delete;
    CTaskRunner& operator=(const CTaskRunner&) = delete;

    // Reads the test list and makes and opens the devices. Completed, or
    // TestListUnreadable, DisplayFailed (the display's words in
    // messageArgument), InputFailed. Sound output that does not open is no
    // failure here: RunTest refuses tests with sounds then (SoundFailed, the
    // device's words in messageArgument).
    RunResult Init(const std::string& programFolder, const std::string& testListName);
    // Runs test `index` (0-based) from its protocol to the end of its
    // sequence. The event log stays in protocol() for scoring. A link that
    // fails (SyncPortFailed) leaves its port and cause in messageArgument.
    RunResult RunTest(int index);
    // Slave mode until Escape while idle, a failed test, or a link failure
    // (its port and cause in messageArgument, as for RunTest).
    RunResult SlaveLoop();
    // Closes and frees every device; safe to call twice.
    void Release();

    // Read after a run.
    ErrorSubCode errorSubCode() const { return subCode_; }
    const std::string& errorDetail() const { return detail_; }
    const std::string& messageArgument() const { return messageArgument_; }
    int placementError() const;
    const Protocol* protocol() const { return protocol_.get(); }
    // The protocol file protocol() was read from and its test's name
    // (Windows-1251).
    const std::string& protocolPath() const { return protocolPath_; }
    const std::string& testName() const { return testName_; }
    // When each event of the last run was performed and each flip shown.
    const EventTimingLog& timings() const { return timings_; }
    // The link's code mode in the last RunTest (SyncCodeMode; -1 before one).
    int32_t codeMode() const { return codeMode_; }
    // The trial the last run failed in (command -1 when none did).
    const TrialFailure& trialFailure() const { return trialFailure_; }
    // The display's refresh rate in the last run's video mode (Hz, 0 unknown).
    int refreshRate() const { return refreshRate_; }
    // How the last run's threads were scheduled, once a run has got as far
    // as its sequence (scheduled()).
    const RunScheduling& scheduling() const { return scheduling_; }
    bool scheduled() const { return scheduled_; }
    // Called in slave mode after each test has run, with its result, while
    // protocol() and timings() still hold it.
    void onSlaveTestRun(std::function<void(RunResult)> done) { slaveTestRun_ = std::move(done); }

    // Run-clock time in ms.
    uint32_t now() const { return runClock_.nowMs(); }

  private:
    // Set-up and the sequence (task_runner.cpp).
    RunResult startTest(int index);
    RunResult withLinkNote(RunResult result);
    RunResult readTestProtocol(int index, SlaveByte failureByte);
    RunResult openTestSignal();
    RunResult setProtocolMode();
    RunResult LoadStimuli(const Trial* onlyTrial);
    void UnloadStimuli();
    void makeFonts();
    void ensureTextPage(Stimulus& stimulus);
    void ensureTextPages(const Trial& trial);
    RunResult performSequence();
    RunResult ShowPicture(const Command& command);
    RunResult SetBackground(const Command& command);
    RunResult showOnBothPages(const Bitmap& picture);
    void teardown();
    void showFullScreenPicture(const char* fileName);
    std::string stimulusPath(const Stimulus& stimulus) const;
    void makeMarker();
    void drawMarker(int phase);
    int prepareStimulus(int stimulusIndex);
    void sendByte(SlaveByte b);
    void startRunClock();
    bool flipPage();
    void fillBothPagesBlack();
    ScheduleSettings scheduleSettings() const;

    // Slave mode (slave_loop.cpp).
    RunResult serveRecordingProgram();

    // The trial loop (trial_loop.cpp).
    RunResult RunTrial(const Command& command, int32_t commandIndex);
    RunResult PrepareTrialSounds();
    RunResult WaitTrialStart(uint32_t target);
    RunResult WaitUntil(uint32_t target);
    RunResult performEventsDueBy(uint32_t until);
    RunResult performEvent(const TrialEvent& event);
    void prepareVisual(const TrialEvent& event);
    RunResult lateEvent(const TrialEvent& event, uint32_t due, uint32_t nowMs, ErrorSubCode code);
    void logResponse(int code);
    EventTiming timingOf(const TrialEvent& event, int64_t dueMs, int64_t performedUs) const;
    void releaseTrack();
    void noteFlipCompletions();
    void checkInvariants() const;
    // The busy loops' pacing: an input poll is due every kPollPeriodUs;
    // between passes the thread sleeps until the next poll, or until the
    // event due at `eventUs` when that comes first (then it is met to the
    // microsecond).
    bool pollDue() const { return runClock_.nowMicroseconds() >= nextPollUs_; }
    int pollInput();
    void waitForNextPass(int64_t eventUs);
    // Real-time scheduling and locked memory from here to the teardown.
    void protectTiming();
    void touchStimuli() const;

    // Slave mode (slave_loop.cpp).
    RunResult WaitSlaveStart();
    void noteStartCode();
    RunResult ShowStartScreen();
    RunResult DescribeTest(int index);
    RunResult ListTests();
    void ShowMessage(RunResult result);
    RunResult sendReply(const uint8_t* bytes, size_t n, const char* what, bool withCount);
    RunResult sendPieces(std::initializer_list<ReplyPiece> pieces,
                         const std::vector<std::vector<uint8_t>>* more, const char* moreWhat);
    void setDetail(std::string text);

    RunnerDeviceFactory& factory_;
    ProtocolReadFn readProtocol_;
    RunClock runClock_;

    std::unique_ptr<TestSignalLines> testSignal_;
    std::unique_ptr<SyncLink> sync_;
    std::unique_ptr<SoundDevice> sound_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<ResponseInput> input_;
    std::unique_ptr<SyncMarker> marker_;
    std::array<Bitmap, 2> markerSquares_; // the marker in phase 0 and 1, drawn once per run
    std::unique_ptr<FontCache> fonts_;
    bool soundOpen_ = false;
    bool displayOpen_ = false;
    bool inputOpen_ = false;
    bool testSignalOpen_ = false;
    std::string soundFailure_; // why the sound output did not open

    std::string programFolder_;
    std::string testListName_;
    TestList tests_;
    std::unique_ptr<Protocol> protocol_;
    std::string protocolPath_;
    std::string testName_;

    // Run state.
    NextTrialTime nextTrialTime_; // E
    int32_t trialCounter_ = 0;
    bool slave_ = false;
    bool preloaded_ = false;
    bool pause_ = false;
    int markerPhase_ = 0;
    ErrorSubCode subCode_ = ErrorSubCode::None;
    TrialFailure trialFailure_;
    int32_t codeMode_ = -1;
    std::string detail_;
    std::string messageArgument_;
    EventTimingLog timings_;
    std::optional<RealTimeRun> realTime_;
    RunScheduling scheduling_;
    bool scheduled_ = false;
    int64_t nextPollUs_ = 0;  // run-clock µs of the next input poll
    int64_t runOriginUs_ = 0; // the run clock's start on the device clock
    uint64_t flipsMade_ = 0;  // flips since the mode was set
    uint64_t flipsSeen_ = 0;  // completions the display has reported
    int refreshRate_ = 0;
    std::function<void(RunResult)> slaveTestRun_;

    // The trial in hand: its adjusted copy, its events and its sound track.
    enum class TrialState { Idle, Preparing, Waiting, Presenting, Finishing };
    TrialState trialState_ = TrialState::Idle;
    Trial adjusted_;
    TrialEventList events_{};
    int nextEvent_ = 0;
    SoundHandle track_;
    uint32_t trialStart_ = 0;
    uint32_t trialEnd_ = 0;
    bool firstVisual_ = true; // the marker's phase for the trial's first visual
};

} // namespace vokarin
