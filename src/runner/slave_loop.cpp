// Slave mode: the EEG recording program drives the runner over the link, one
// byte at a time.
//
//   Idle (start picture; polling the link, then the input)
//     byte 1..63    --RunTest(b-1)-->   Running --0 or 1--> start picture, 132 --> Idle
//                                               --other---> end (that result)
//     byte 64..127  --DescribeTest-->   reply, 132 --> Idle   (failure: end)
//     byte 128      --ListTests----->   reply, 132 --> Idle   (failure: end)
//     byte 129      --132----------->   Idle
//     other bytes   ----------------->  Idle
//     Escape        -----------------> end (0, or 1 when the last test was stopped)
//     link failure  -----------------> end (8)
//     Escape while a send waits for the link --> end (8)
//
// While a test runs, each trial is announced with 132 and started by 131
// (WaitSlaveStart); 129 or 130 stop the test.
#include "devices/display.h"
#include "devices/image_file.h"
#include "devices/response_input.h"
#include "platform/cp1251.h"
#include "platform/path_resolve.h"
#include "platform/string_table.h"
#include "protocol/vocabulary.h"
#include "runner/task_description.h"
#include "runner/task_runner.h"
#include "sync/sync_link.h"
#include "sync/sync_replies.h"

#include <algorithm>
#include <cstdio>

namespace vokarin {

namespace {

// The message of a result as the stimulus screen shows it; results 2, 3 and 9
// name the message argument, 8 adds it (the port and cause) below its text.
std::string slaveMessageText(RunResult result, const std::string& argument) {
    const int code = static_cast<int>(result);
    if (code < 2 || code > 15)
        return {};
    const int id = result == RunResult::TestSignalFailed ? TestSignalPortMissing
                   : code >= 11                          ? NotEnoughTime
                                                         : NoProtocolWithNumber + (code - 2);
    const bool named = result == RunResult::NoSuchTest || result == RunResult::ProtocolUnreadable ||
                       result == RunResult::StimulusUnreadable;
    if (result == RunResult::SyncPortFailed)
        return formatStringId(id, argument.empty() ? argument : "\n\n" + argument);
    return formatStringId(id, named ? argument : std::string());
}

bool isStopByte(uint8_t b) {
    return b == byteOf(SlaveByte::Ping) || b == byteOf(SlaveByte::Stop);
}

} // namespace

RunResult CTaskRunner::SlaveLoop() {
    return withLinkNote(serveRecordingProgram());
}

RunResult CTaskRunner::serveRecordingProgram() {
    pause_ = false;
    RunResult startScreen = ShowStartScreen();
    if (startScreen != RunResult::Completed)
        return startScreen;
    slave_ = true;
    if (input_->Poll() == kEscapeEvent)
        return RunResult::Completed;
    // A recording program that stops reading must not hold the operator: a
    // send that waits is given up on Escape, which closes the link and so
    // ends slave mode with the link's failure.
    sync_->SetSendWaitCheck([this] { return input_->Poll() == kEscapeEvent; });

    RunResult kept = RunResult::Completed;
    for (;;) {
        const SyncPollResult poll = sync_->Poll();
        if (!poll.ok()) {
            setDetail(sync_->ErrorText());
            subCode_ = ErrorSubCode::SlavePoll;
            return RunResult::SyncPortFailed;
        }
        if (poll.count >= 1) {
            uint8_t b = 0;
            if (!sync_->Read(&b, 1)) {
                setDetail(sync_->ErrorText());
                subCode_ = ErrorSubCode::SlaveRead;
                return RunResult::SyncPortFailed;
            }
            bool acknowledge = true;
            if (b >= byteOf(SlaveByte::RunFirst) && b <= byteOf(SlaveByte::RunLast)) {
                kept = RunTest(b - 1);
                if (slaveTestRun_)
                    slaveTestRun_(kept);
                if (kept != RunResult::Completed && kept != RunResult::Stopped)
                    return kept;
                startScreen = ShowStartScreen();
            } else if (b >= byteOf(SlaveByte::DescribeFirst) &&
                       b <= byteOf(SlaveByte::DescribeLast)) {
                kept = DescribeTest(b - 65);
                if (kept != RunResult::Completed)
                    return kept;
            } else if (b == byteOf(SlaveByte::ListTests)) {
                if (RunResult r = ListTests(); r != RunResult::Completed)
                    return r;
            } else if (b != byteOf(SlaveByte::Ping)) {
                acknowledge = false;
            }
            if (acknowledge) {
                const uint8_t ack = byteOf(SlaveByte::Ack);
                if (!sync_->Send(&ack, 1)) {
                    setDetail(sync_->ErrorText() + "\nWrite Code 132, Write Nmb 1");
                    subCode_ = ErrorSubCode::SlaveSend;
                    return RunResult::SyncPortFailed;
                }
            }
            if (b != 0)
                ShowMessage(startScreen);
        }
        if (input_->Poll() == kEscapeEvent)
            return kept;
    }
}

// The recording program's start of the trial, for the run's log: the mark
// its recording holds for the trial.
void CTaskRunner::noteStartCode() {
    EventTiming timing;
    timing.kind = TrialEventKind::StartCode;
    timing.trial = trialCounter_;
    timing.dueUs = timing.performedUs = runClock_.nowMicroseconds();
    timings_.note(timing);
}

// Waits for the recording program's start code. The first look finds a start
// code that came too early; afterwards the link and the input are polled in
// turn. Two bytes waiting at once are a synchronisation failure.
RunResult CTaskRunner::WaitSlaveStart() {
    for (bool first = true;; first = false) {
        const SyncPollResult poll = sync_->Poll();
        if (!poll.ok())
            return RunResult::SyncPortFailed;
        if (poll.count > 1) {
            char text[64];
            std::snprintf(text, sizeof text,
                          first ? "More then 1 byte. First stage(%d)"
                                : "More then 1 byte. Second stage (%d)",
                          static_cast<int>(poll.count));
            setDetail(text);
            return RunResult::TimingError;
        }
        if (poll.count == 1) {
            uint8_t b = 0;
            if (!sync_->Read(&b, 1))
                return RunResult::SyncPortFailed;
            if (isStopByte(b))
                return RunResult::Stopped;
            if (b == byteOf(SlaveByte::StartTrial)) {
                if (!first) {
                    noteStartCode();
                    return RunResult::Completed;
                }
                setDetail("Start code is already recieved. First stage");
                return RunResult::TimingError;
            }
        }
        if (first)
            continue; // the input is polled from the second look on
        const int code = pollInput();
        noteFlipCompletions();
        if (code == kEscapeEvent)
            return RunResult::Stopped;
        if (code == kEnterEvent)
            pause_ = !pause_;
        else if (code > 0)
            logResponse(code);
        waitForNextPass(Clock::kNoEvent);
    }
}

// Sets the video mode named in the link settings before drawing. A picture that does not load is
// no error and leaves the result Completed; one that loads but cannot be drawn gives
// DisplayFailed.
RunResult CTaskRunner::ShowStartScreen() {
    if (!displayOpen_)
        return RunResult::DisplayFailed;
    const VideoModeGeometry mode = videoModeGeometry(sync_->Settings().slaveVideoMode);
    if (setRunMode(*display_, mode.width, mode.height, mode.bitsPerPixel) != SetModeResult::Ok)
        return RunResult::DisplayFailed;
    flipsMade_ = flipsSeen_ = 0;
    if (std::optional<Bitmap> picture = loadImageFile(resolvePath(programFolder_ + "VOKARIN.BMP")))
        if (display_->DrawToVisible(*picture, ImagePlacement::FitToPage) != DrawResult::Ok)
            return RunResult::DisplayFailed;
    return RunResult::Completed;
}

RunResult CTaskRunner::sendReply(const uint8_t* bytes, size_t n, const char* what, bool withCount) {
    if (sync_->Send(bytes, static_cast<uint32_t>(n)))
        return RunResult::Completed;
    // With withCount set, a 12-byte piece named "Write Code 1003, Write Nmb" is reported as "Write
    // Code 1003, Write Nmb 12".
    std::string text = sync_->ErrorText() + "\n" + what;
    if (withCount)
        text += " " + std::to_string(n);
    setDetail(std::move(text));
    subCode_ = ErrorSubCode::SlaveSend;
    return RunResult::SyncPortFailed;
}

// A reply piece by piece, each with the text that names it when its send
// fails ("... Write Nmb" pieces also name their size).
struct ReplyPiece {
    // Borrowed: the vector must outlive the sendPieces call, as the local replies in DescribeTest
    // and ListTests do.
    const std::vector<uint8_t>* bytes;
    const char* what;
};

// Sends 132, then the fixed pieces in order, then each vector of `more` in a send of its own. The
// first failure ends the reply, with the earlier pieces already sent. `more` may be null, and
// moreWhat is then not used.
RunResult CTaskRunner::sendPieces(std::initializer_list<ReplyPiece> pieces,
                                  const std::vector<std::vector<uint8_t>>* more,
                                  const char* moreWhat) {
    const uint8_t ack = byteOf(SlaveByte::Ack);
    // No count is added because this text already ends with its size.
    if (RunResult r = sendReply(&ack, 1, "Write Code 132, Write Nmb 1", false);
        r != RunResult::Completed)
        return r;
    for (const ReplyPiece& piece : pieces)
        if (RunResult r = sendReply(piece.bytes->data(), piece.bytes->size(), piece.what, true);
            r != RunResult::Completed)
            return r;
    if (more)
        for (const std::vector<uint8_t>& bytes : *more)
            if (RunResult r = sendReply(bytes.data(), bytes.size(), moreWhat, true);
                r != RunResult::Completed)
                return r;
    return RunResult::Completed;
}

RunResult CTaskRunner::DescribeTest(int index) {
    if (RunResult r = readTestProtocol(index, SlaveByte::ProtocolUnreadable);
        r != RunResult::Completed)
        return r;
    const TestDescription description = describeTest(*protocol_);
    const TestDescriptionReply reply =
        encodeTestDescriptionReply(description.sequence, description.trials);
    // The encoded reply holds its own bytes, so the protocol can go before the sending starts, and
    // a failed send leaves none loaded.
    protocol_.reset();
    return sendPieces({{&reply.header, "Write Code 1003, Write Nmb"},
                       {&reply.sequence, "Write Code 1004, Write Nmb"},
                       {&reply.trials, "Write Code 1005, Write Nmb"}},
                      &reply.slots, "Write Code 1006, Write Nmb");
}

RunResult CTaskRunner::ListTests() {
    std::vector<std::string> names;
    // Tests beyond the first kRunnableTests are left out of the reply.
    for (size_t i = 0; i < std::min(tests_.count(), kRunnableTests); ++i)
        names.push_back(tests_.entry(i).name);
    const TestListReply reply = encodeTestListReply(names);
    return sendPieces({{&reply.header, "Write Code 1001, Write Nmb"},
                       {&reply.entries, "Write Code 1002, Write Nmb"}},
                      nullptr, nullptr);
}

void CTaskRunner::ShowMessage(RunResult result) {
    if (result == RunResult::Completed || result == RunResult::Stopped || !displayOpen_)
        return;
    const std::string text = slaveMessageText(result, messageArgument_);
    int y = 0;
    size_t from = 0;
    for (;;) {
        const size_t end = text.find('\n', from);
        display_->WriteVisible(0, y, text.substr(from, end - from));
        y += 20;
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    display_->WriteVisible(0, y,
                           utf8ToCp1251(translateText("Нажмите любую кнопку для продолжения...")));
    while (input_->Poll() == kNoInputEvent) {
    }
    display_->FillVisible(Rect{0, 0, 640, y + 40}, Colour{192, 192, 192});
}

} // namespace vokarin
