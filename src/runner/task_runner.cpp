/*
 * Opens the runner's devices once and then runs tests from the list on them. For each test the
 * protocol is read, what it needs is checked and opened, its stimuli are loaded, the run clock is
 * restarted, and its commands are carried out in order until one does not complete. The loaded
 * pictures, sounds and rendered text pages hang on the protocol's stimuli, so preparing, drawing
 * and unloading all go through protocol_. Init must succeed before a test is started, and Release
 * undoes it. Failures travel up as a RunResult, with the message argument and sub-code left in
 * members for whoever shows them.
 */
#include "runner/task_runner.h"

#include "devices/display.h"
#include "devices/display_stimulus.h"
#include "devices/font_cache.h"
#include "devices/image_file.h"
#include "devices/impulse_lines.h"
#include "devices/response_input.h"
#include "devices/sync_marker.h"
#include "platform/cp1251.h"
#include "platform/path_resolve.h"
#include "platform/process_memory.h"
#include "platform/string_table.h"
#include "protocol/stimulus_kind_table.h"
#include "protocol/vocabulary.h"
#include "runner/runner_devices.h"
#include "runner/timing_plan.h"
#include "sync/sync_link.h"

#include <algorithm>
#include <new>

namespace vokarin {

namespace {

bool anyStimulus(const Protocol& protocol, bool (*is)(StimulusKind)) {
    return std::any_of(protocol.stimuli.begin(), protocol.stimuli.end(),
                       [is](const Stimulus& s) { return is(s.kind); });
}

// A border number outside the palette takes the nearest end: -3 gives the first colour, and a
// number past the last gives the last.
Colour borderColour(const Protocol& protocol) {
    const int index = std::clamp(protocol.borderColour, 0, kPaletteSize - 1);
    const PaletteColour& c = kBorderPalette[static_cast<size_t>(index)];
    return Colour{c.red, c.green, c.blue};
}

// The cast is not checked. Call it for picture and text page stimuli, whose loaded data is a
// Bitmap; a sound stimulus keeps a SoundBuffer in the same pointer. With nothing loaded the result
// is null.
std::shared_ptr<Bitmap> bitmapOf(const Stimulus& stimulus) {
    return std::static_pointer_cast<Bitmap>(stimulus.loadedData);
}

// A file's path on disk as the argument of a message (Windows-1251, at most
// a path's length).
std::string pathForMessage(const std::string& onDisk) {
    return nameFromDisk(onDisk).substr(0, kPathMax);
}

} // namespace

CTaskRunner::CTaskRunner(RunnerDeviceFactory& devices, ProtocolReadFn readProtocol)
    : factory_(devices), readProtocol_(std::move(readProtocol)), runClock_(devices.clock()) {}

// Release also runs when Init fails half way, so it works from the open flags and passes over
// devices that were not made.
CTaskRunner::~CTaskRunner() {
    Release();
}

// The test list is read before any device is made, so an unreadable list leaves nothing to close.
// Sound and the link may fail to open without failing Init, since a test may need neither; a
// display or input that does not open releases everything again.
RunResult CTaskRunner::Init(const std::string& programFolder, const std::string& testListName) {
    programFolder_ = programFolder;
    testListName_ = testListName;
    if (!tests_.read(resolvePath(programFolder_ + testListName_)))
        return RunResult::TestListUnreadable;
    startRunClock();
    testSignal_ = factory_.makeTestSignalLines(kOwnerName);
    sync_ = factory_.makeSyncLink(kOwnerName);
    sync_->Open(kSyncQueueSize, kSyncQueueSize); // a link that did not open is judged per test
    // Without sound output the tests without sounds still run (RunTest
    // refuses the others).
    sound_ = factory_.makeSoundDevice();
    soundOpen_ = sound_->Open();
    // The reason is copied before the device is dropped; startTest gives it as the message
    // argument when a test with sounds is asked for.
    soundFailure_ = soundOpen_ ? std::string() : sound_->openFailure();
    if (!soundOpen_)
        sound_.reset();
    display_ = factory_.makeDisplay();
    if (display_->Open() != OpenResult::Ok) {
        // Taken before Release, which destroys the display that holds the text.
        messageArgument_ = display_->openFailure();
        Release();
        return RunResult::DisplayFailed;
    }
    displayOpen_ = true;
    input_ = factory_.makeInput();
    if (input_->Open() != InputOpenCode::Ok) {
        Release();
        return RunResult::InputFailed;
    }
    inputOpen_ = true;
    pause_ = false;
    return RunResult::Completed;
}

// Lets go of the marker, fonts and stimuli first, then closes the devices, and only after that
// destroys them. Each flag is cleared once its device is closed, so a second call closes nothing
// twice.
void CTaskRunner::Release() {
    releaseTrack();
    marker_.reset();
    fonts_.reset();
    if (protocol_)
        UnloadStimuli();
    if (testSignal_ && testSignalOpen_)
        testSignal_->Close();
    testSignalOpen_ = false;
    if (input_ && inputOpen_)
        input_->Close();
    inputOpen_ = false;
    if (display_ && displayOpen_)
        display_->Close();
    displayOpen_ = false;
    if (sound_ && soundOpen_)
        sound_->Close();
    soundOpen_ = false;
    if (sync_)
        sync_->Close();
    input_.reset();
    display_.reset();
    sound_.reset();
    sync_.reset();
    testSignal_.reset();
    realTime_.reset();
}

int CTaskRunner::placementError() const {
    return sound_ ? static_cast<int>(sound_->LastPlacementError()) : 0;
}

// Call it after the stimuli are loaded, since touchStimuli can only reach data that is already
// there. A device that is not open gives 0 in place of its event thread.
void CTaskRunner::protectTiming() {
    const ThreadId helpers[] = {displayOpen_ ? display_->eventThread() : 0,
                                soundOpen_ ? sound_->eventThread() : 0};
    realTime_.emplace(helpers);
    scheduling_ = realTime_->scheduling();
    scheduled_ = true;
    touchStimuli();
}

// Locked memory is in RAM already; without the lock, what the first trials
// show would otherwise be paged in while they run.
void CTaskRunner::touchStimuli() const {
    for (const Stimulus& stimulus : protocol_->stimuli) {
        if (!stimulus.loadedData)
            continue;
        if (contentOf(stimulus.kind) == StimulusContent::Wave) {
            const auto sound = std::static_pointer_cast<SoundBuffer>(stimulus.loadedData);
            touchPages(sound->data(), sound->size());
        } else if (contentOf(stimulus.kind) == StimulusContent::Picture) {
            const std::shared_ptr<Bitmap> picture = bitmapOf(stimulus);
            // A row takes pitch bytes in memory, which can be more than its pixels need, so the
            // size is pitch times height.
            touchPages(picture->data(), static_cast<size_t>(picture->pitch()) *
                                            static_cast<size_t>(picture->height()));
        }
    }
}

// The origin is the source clock's reading at run time zero, so that adding it to a run time gives
// source time: a source at 5,000,010 us with the run clock at 10 us gives 5,000,000.
void CTaskRunner::startRunClock() {
    runClock_.start();
    runOriginUs_ = runClock_.source().nowMicroseconds() - runClock_.nowMicroseconds();
}

// The send's result is dropped: the callers use this for notices and go on with their own result.
void CTaskRunner::sendByte(SlaveByte b) {
    const uint8_t byte = byteOf(b);
    if (sync_)
        sync_->Send(&byte, 1);
}

ScheduleSettings CTaskRunner::scheduleSettings() const {
    return scheduleSettingsFor(sync_->Settings(), displayOpen_,
                               displayOpen_ ? display_->refreshRate() : 0, slave_);
}

std::string CTaskRunner::stimulusPath(const Stimulus& stimulus) const {
    return resolveName(programFolder_, protocol_->workingFolder + "\\" + stimulus.file);
}

// Indexes count from 0, so a list of 5 runnable tests takes 0 to 4. The protocol is read into a
// new object and moved into protocol_ on success; after a failure protocol_, its path and the test
// name are still those from before the call. In slave mode the recording program is told of the
// failure with a byte.
RunResult CTaskRunner::readTestProtocol(int index, SlaveByte failureByte) {
    const size_t runnable = std::min(tests_.count(), kRunnableTests);
    if (index < 0 || static_cast<size_t>(index) >= runnable) {
        if (slave_)
            sendByte(SlaveByte::NoSuchTest);
        messageArgument_ = std::to_string(index);
        return RunResult::NoSuchTest;
    }
    auto protocol = std::make_unique<Protocol>();
    const std::string path = tests_.protocolPath(programFolder_, static_cast<size_t>(index));
    if (!readProtocol_(path, tests_.entry(static_cast<size_t>(index)), *protocol)) {
        if (slave_)
            sendByte(failureByte);
        messageArgument_ = std::to_string(index);
        return RunResult::ProtocolUnreadable;
    }
    protocol_ = std::move(protocol);
    protocolPath_ = path;
    testName_ = tests_.entry(static_cast<size_t>(index)).name;
    return RunResult::Completed;
}

RunResult CTaskRunner::RunTest(int index) {
    return withLinkNote(startTest(index));
}

// A link failure names the port and what the system said, or that no
// recording program is connected.
RunResult CTaskRunner::withLinkNote(RunResult result) {
    // Other results pass through with their own message argument untouched. A LAN link with a
    // known cause takes the last text below, like a port with one.
    if (result != RunResult::SyncPortFailed || !sync_)
        return result;
    const std::string port = sync_->PortName();
    const std::string cause = sync_->FailureCause();
    const bool lan = sync_->Settings().transport == static_cast<uint16_t>(SyncTransport::Lan);
    std::string note;
    if (lan && cause.empty())
        note = formatString(translateText("Программа регистрации ЭЭГ не подключена к %1."), port);
    else if (cause.empty())
        note = formatString(translateText("Порт синхронизации: %1."), port);
    else
        note = formatString(translateText("Порт синхронизации: %1. Причина: %2."), port, cause);
    messageArgument_ = utf8ToCp1251(note);
    return result;
}

RunResult CTaskRunner::startTest(int index) {
    // What an earlier test of this slave period left describes that test.
    subCode_ = ErrorSubCode::None;
    detail_.clear();
    trialFailure_ = {};
    scheduled_ = false;
    codeMode_ = sync_->Settings().codeMode;
    // A test run by the operator without sync codes needs no link, so a closed port does not stop
    // it.
    const bool linkNeeded = slave_ || codeMode_ != static_cast<int32_t>(SyncCodeMode::NoCodes);
    if (linkNeeded && !sync_->IsUsable())
        sync_->TakeWaitingClient(); // only slave mode polls the link
    if (linkNeeded && !sync_->IsUsable())
        return RunResult::SyncPortFailed;
    if (RunResult r = readTestProtocol(index, SlaveByte::ProtocolUnreadable);
        r != RunResult::Completed)
        return r;
    // This has to wait until the protocol is read, because its stimuli tell whether the test has
    // sounds.
    if (!soundOpen_ && anyStimulus(*protocol_, isAudible)) {
        messageArgument_ = soundFailure_;
        return RunResult::SoundFailed;
    }
    try {
        // Both logs get their room before the run. A trial is one command, so the number of
        // commands is enough for the trials however many of the commands are trials.
        protocol_->eventLog.allocate(protocol_->commands.size());
        // Each trial's events, and in slave mode its start code.
        timings_.reset(protocol_->commands.size() * (kMaxTrialEvents + 1));
    } catch (const std::bad_alloc&) {
        if (slave_)
            sendByte(SlaveByte::ProtocolUnreadable);
        return RunResult::OutOfMemory;
    }
    if (anyStimulus(*protocol_, isImpulse)) {
        if (RunResult r = openTestSignal(); r != RunResult::Completed)
            return r;
    }
    if (RunResult r = setProtocolMode(); r != RunResult::Completed)
        return r;

    // The flag tells SetBackground whether pictures are already in memory and teardown whether to
    // unload them. A protocol with exactly kPreloadLimit stimuli is not preloaded.
    preloaded_ = false;
    if (protocol_->stimuli.size() < kPreloadLimit) {
        showFullScreenPicture("LOADING.BMP");
        if (RunResult r = LoadStimuli(nullptr); r != RunResult::Completed) {
            // Loading stops at the first file that fails, so the stimuli loaded before it are
            // dropped here.
            UnloadStimuli();
            subCode_ = ErrorSubCode::LoadStimuli;
            return r;
        }
        preloaded_ = true;
    }
    if (!anyStimulus(*protocol_, isPicture)) {
        showFullScreenPicture("VOKARIN.BMP");
    } else {
        const Rect page{0, 0, display_->width(), display_->height()};
        display_->FillVisible(page, borderColour(*protocol_));
        // The hidden page gets the same colour, so a flip before anything is drawn does not bring
        // up old content.
        display_->FillHidden(page, borderColour(*protocol_));
    }

    // Locking the memory brings every page in: done before the run clock
    // starts, so that it takes nothing from the first trial's time.
    protectTiming();
    startRunClock();
    // Trial times are counted on the run clock, so the plan and the trial number start over with
    // it.
    nextTrialTime_ = NextTrialTime();
    trialCounter_ = 0;

    if (slave_) {
        // Bytes that arrived during loading are thrown away; a start code among them would make
        // WaitSlaveStart's first look report a start that came too early. On failure the cleanup
        // is done here, because teardown has not been reached and would also black the screen and
        // wait.
        if (!sync_->DiscardInput()) {
            realTime_.reset();
            UnloadStimuli();
            if (testSignalOpen_)
                testSignal_->Close();
            testSignalOpen_ = false;
            protocol_.reset();
            return RunResult::SyncPortFailed;
        }
    }
    // The fonts must be there before the sequence starts, as text pages are rendered with them
    // while it runs.
    if (anyStimulus(*protocol_, ownsTextItem))
        makeFonts();
    pause_ = false;
    makeMarker();

    // From here each result, a stop or a failure included, goes through teardown before it is
    // returned.
    const RunResult result = performSequence();
    teardown();
    return result;
}

RunResult CTaskRunner::openTestSignal() {
    if (!testSignal_->Open()) {
        protocol_.reset();
        return RunResult::TestSignalFailed;
    }
    // Set before the lines are driven, so that Release still closes the lines when SetLines fails.
    testSignalOpen_ = true;
    if (!testSignal_->SetLines(false))
        return RunResult::TestSignalFailed;
    return RunResult::Completed;
}

RunResult CTaskRunner::setProtocolMode() {
    const VideoModeGeometry mode = videoModeGeometry(protocol_->videoMode);
    if (setRunMode(*display_, mode.width, mode.height, mode.bitsPerPixel) != SetModeResult::Ok)
        return RunResult::DisplayFailed;
    // The flip counts start again with the new mode, and the pacing and refresh rate are read
    // after the switch because they belong to it.
    flipsMade_ = flipsSeen_ = 0;
    timings_.setFlipPacing(display_->flipPacing());
    refreshRate_ = display_->refreshRate();
    return RunResult::Completed;
}

// Carries out the commands in list order and ends at the first result other than Completed. A Wait
// does not block here: it moves the next trial's time by its interval. A Pause outside slave mode
// does nothing.
RunResult CTaskRunner::performSequence() {
    for (size_t i = 0; i < protocol_->commands.size(); ++i) {
        const Command& command = protocol_->commands[i];
        RunResult r = RunResult::Completed;
        switch (command.type) {
        case CommandType::Trial:
            r = RunTrial(command, static_cast<int32_t>(i));
            ++trialCounter_;
            break;
        case CommandType::ShowPicture:
            // This break leaves the switch with r still Completed, so slave mode passes over the
            // picture and its wait for a key.
            if (slave_)
                break;
            r = ShowPicture(command);
            nextTrialTime_.pictureShown(now());
            break;
        case CommandType::SetBackground:
            r = SetBackground(command);
            nextTrialTime_.pictureShown(now());
            break;
        case CommandType::Wait:
            nextTrialTime_.waited(command.interval);
            break;
        case CommandType::Pause:
            if (slave_)
                sendByte(SlaveByte::PauseReached);
            break;
        default:
            r = RunResult::TestListUnreadable;
            break;
        }
        if (r != RunResult::Completed)
            return r;
    }
    return RunResult::Completed;
}

// Leaves the protocol in place with its event log and drops just what the run needed. The
// real-time protection ends before the final wait, and the stimuli stay loaded until that wait is
// over.
void CTaskRunner::teardown() {
    marker_.reset();
    realTime_.reset();
    fillBothPagesBlack();
    WaitUntil(now() + kFinalWaitMs); // responses of this second are still logged
    fonts_.reset();
    if (preloaded_)
        UnloadStimuli();
    preloaded_ = false;
    if (testSignalOpen_)
        testSignal_->Close();
    testSignalOpen_ = false;
}

void CTaskRunner::fillBothPagesBlack() {
    const Rect page{0, 0, display_->width(), display_->height()};
    display_->FillVisible(page, kBlack);
    display_->FillHidden(page, kBlack);
}

// With a null trial it loads the whole protocol, otherwise the stimuli in that trial's slots. The
// first file that cannot be read ends the loading and becomes the message argument.
RunResult CTaskRunner::LoadStimuli(const Trial* onlyTrial) {
    auto load = [this](Stimulus& stimulus) {
        const StimulusContent content = contentOf(stimulus.kind);
        if (content != StimulusContent::Wave && content != StimulusContent::Picture)
            return RunResult::Completed;
        // A stimulus that several slots name is read from disk once.
        if (stimulus.loadedData)
            return RunResult::Completed;
        const std::string path = stimulusPath(stimulus);
        if (content == StimulusContent::Wave) {
            stimulus.loadedData = sound_->LoadWave(path);
        } else if (std::optional<Bitmap> bitmap = loadImageFile(path)) {
            stimulus.loadedData = std::make_shared<Bitmap>(std::move(*bitmap));
        }
        if (!stimulus.loadedData) {
            messageArgument_ = pathForMessage(path);
            return RunResult::StimulusUnreadable;
        }
        return RunResult::Completed;
    };
    if (!onlyTrial) {
        for (Stimulus& stimulus : protocol_->stimuli)
            if (RunResult r = load(stimulus); r != RunResult::Completed)
                return r;
        return RunResult::Completed;
    }
    for (int i = 0; i < onlyTrial->slotCount; ++i) {
        // A negative index turns into a huge unsigned number, so the one comparison below rejects
        // both -1 and an index past the end.
        const size_t s = static_cast<size_t>(onlyTrial->slots[static_cast<size_t>(i)].stimulus);
        if (s < protocol_->stimuli.size())
            if (RunResult r = load(protocol_->stimuli[s]); r != RunResult::Completed)
                return r;
    }
    return RunResult::Completed;
}

// Drops the runner's hold on each stimulus's data, rendered text pages included; a text page is
// then rendered again when next needed. Needs a protocol in protocol_.
void CTaskRunner::UnloadStimuli() {
    for (Stimulus& stimulus : protocol_->stimuli)
        stimulus.loadedData.reset();
}

void CTaskRunner::makeFonts() {
    if (protocol_->textsLoaded && !protocol_->fonts.empty())
        fonts_ = std::make_unique<FontCache>(protocol_->fonts);
}

// A picture that cannot be loaded is no error: the screen stays as it is.
void CTaskRunner::showFullScreenPicture(const char* fileName) {
    if (std::optional<Bitmap> picture = loadImageFile(resolvePath(programFolder_ + fileName)))
        display_->DrawToVisible(*picture, ImagePlacement::FitToPage);
}

// Call it after the video mode is set, because the marker is made for the display's current width
// and height. One square is drawn for each of the two phases.
void CTaskRunner::makeMarker() {
    marker_ = std::make_unique<SyncMarker>(
        SyncMarker::create(factory_.settings(), kOwnerName, display_->width(), display_->height()));
    if (!marker_->on())
        return;
    const Rect rect = marker_->rect();
    for (int phase = 0; phase < 2; ++phase) {
        std::optional<Bitmap> square = Bitmap::make(rect.width, rect.height);
        if (!square || !marker_->draw(*square, phase)) {
            marker_.reset(); // a marker that cannot be drawn is not drawn
            return;
        }
        markerSquares_[static_cast<size_t>(phase)] = std::move(*square);
    }
}

// The marker's squares are made with the marker, so drawing it during a trial
// is one copy.
void CTaskRunner::drawMarker(int phase) {
    if (!marker_ || !marker_->on())
        return;
    const Rect rect = marker_->rect();
    display_->BlitToHidden(markerSquares_[static_cast<size_t>(phase)], rect.x, rect.y);
}

// Flips of the runner go through here so that flipsMade_ counts the ones the display accepted; a
// failed flip leaves the count alone.
bool CTaskRunner::flipPage() {
    if (display_->Flip() != FlipResult::Ok)
        return false;
    ++flipsMade_;
    return true;
}

// A Text stimulus's page is rendered once, while a trial is prepared, and
// kept with the stimulus's loaded data: drawing it in the trial is one copy.
void CTaskRunner::ensureTextPage(Stimulus& stimulus) {
    // A negative text index becomes a huge number here and is turned away by the size check, like
    // one past the end.
    const size_t item = static_cast<size_t>(stimulus.codeOrTextIndex);
    if (contentOf(stimulus.kind) != StimulusContent::TextPage || stimulus.loadedData ||
        item >= protocol_->textItems.size())
        return;
    if (std::optional<Bitmap> page =
            renderTextPage(protocol_->textItems[item], fonts_.get(), borderColour(*protocol_),
                           display_->width(), display_->height()))
        stimulus.loadedData = std::make_shared<Bitmap>(std::move(*page));
}

void CTaskRunner::ensureTextPages(const Trial& trial) {
    for (int i = 0; i < trial.slotCount; ++i) {
        const size_t s = static_cast<size_t>(trial.slots[static_cast<size_t>(i)].stimulus);
        if (s < protocol_->stimuli.size())
            ensureTextPage(protocol_->stimuli[s]);
    }
}

// Image and Text stimuli draw their loaded picture or rendered page; one
// without (a text without its font) draws nothing.
int CTaskRunner::prepareStimulus(int stimulusIndex) {
    // The index is not checked here, so callers must pass one inside the stimulus list. A result
    // of 0 is given when there is nothing to draw.
    const Stimulus& stimulus = protocol_->stimuli[static_cast<size_t>(stimulusIndex)];
    if (!isVisual(stimulus.kind))
        return 0;
    const std::shared_ptr<Bitmap> bitmap = bitmapOf(stimulus);
    return bitmap ? prepareImageVisual(*display_, *bitmap, protocol_->placement,
                                       borderColour(*protocol_))
                  : 0;
}

// The picture by the protocol's placement with the marker, shown, and again
// into the page that has just been hidden, so that both pages hold it.
RunResult CTaskRunner::showOnBothPages(const Bitmap& picture) {
    const Colour border = borderColour(*protocol_);
    // The first round draws the hidden page and flips it into view; the second draws the page that
    // was on screen until then and leaves it hidden.
    for (int page = 0; page < 2; ++page) {
        if (display_->DrawToHidden(picture, protocol_->placement, border) != DrawResult::Ok)
            return RunResult::DisplayFailed;
        drawMarker(markerPhase_);
        if (page == 0)
            flipPage(); // its result is not used
    }
    return RunResult::Completed;
}

// Shows the picture until the operator presses Enter, which goes on, or Escape, which stops the
// test; other input is read and dropped. The file is read afresh even when the stimuli are
// preloaded. A reference outside the stimulus list throws from at().
RunResult CTaskRunner::ShowPicture(const Command& command) {
    const Stimulus& stimulus = protocol_->stimuli.at(static_cast<size_t>(command.reference));
    if (!isPicture(stimulus.kind))
        return RunResult::Completed;
    const std::string path = stimulusPath(stimulus);
    std::optional<Bitmap> picture = loadImageFile(path);
    if (!picture) {
        messageArgument_ = pathForMessage(path);
        return RunResult::StimulusUnreadable;
    }
    if (RunResult r = showOnBothPages(*picture); r != RunResult::Completed)
        return r;
    int code = kNoInputEvent;
    while (code != kEscapeEvent && code != kEnterEvent) {
        code = input_->Poll();
        noteFlipCompletions();
    }
    // Both pages hold the same picture, so this flip changes nothing on screen.
    flipPage();
    return code == kEscapeEvent ? RunResult::Stopped : RunResult::Completed;
}

// The background is drawn with marker phase 0 and the phase is then turned to 1, so what is drawn
// next differs from it in the marker. A stimulus that is not visual leaves the phase as it was.
RunResult CTaskRunner::SetBackground(const Command& command) {
    const Stimulus& stimulus = protocol_->stimuli.at(static_cast<size_t>(command.reference));
    if (!isVisual(stimulus.kind))
        return RunResult::Completed;
    markerPhase_ = 0;
    if (contentOf(stimulus.kind) == StimulusContent::Picture) {
        std::shared_ptr<Bitmap> bitmap;
        if (preloaded_) {
            bitmap = bitmapOf(stimulus);
        } else {
            const std::string path = stimulusPath(stimulus);
            // Without preloading the picture is read for this command alone and freed when the
            // command ends.
            std::optional<Bitmap> loaded = loadImageFile(path);
            if (!loaded) {
                messageArgument_ = pathForMessage(path);
                return RunResult::StimulusUnreadable;
            }
            bitmap = std::make_shared<Bitmap>(std::move(*loaded));
        }
        if (bitmap)
            if (RunResult r = showOnBothPages(*bitmap); r != RunResult::Completed)
                return r;
    } else if (contentOf(stimulus.kind) == StimulusContent::TextPage) {
        // A background is not part of a trial's preparation, so its page is rendered here if it
        // has not been yet. It is then drawn twice, because after the flip the hidden page still
        // holds the earlier content.
        ensureTextPage(protocol_->stimuli[static_cast<size_t>(command.reference)]);
        prepareStimulus(command.reference);
        drawMarker(markerPhase_);
        flipPage();
        prepareStimulus(command.reference);
        drawMarker(markerPhase_);
    }
    markerPhase_ = 1 - markerPhase_;
    return RunResult::Completed;
}

} // namespace vokarin
