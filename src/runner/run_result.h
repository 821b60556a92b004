// How a run ended: the runner's result codes, the error sub-codes that say
// where it failed, and the slave-mode bytes. All of them are frozen: the
// result code is shown to the operator, decides whether a run is stored and
// is the exit code of `vokarin run`; the bytes go over the link.
#pragma once

#include <cstdint>

namespace vokarin {

// Results of Init, RunTest, SlaveLoop and the steps they call.
enum class RunResult : int32_t {
    Completed = 0,          // the test ran to its end
    Stopped = 1,            // Escape, or a stop byte in slave mode
    NoSuchTest = 2,         // no test with the requested number
    ProtocolUnreadable = 3, // the test's protocol cannot be read
    TestListUnreadable = 4, // also: a sequence command of an unknown type
    DisplayFailed = 5,
    SoundFailed = 6, // the device, or the trial track did not start
    InputFailed = 7,
    SyncPortFailed = 8,
    StimulusUnreadable = 9, // the message argument holds its path
    OutOfMemory = 10,       // the run's event log could not be made
    TimingError = 11,       // late event or start, too many events, unexpected bytes
    TestSignalFailed = 12,  // the test-signal port is missing, busy or its lines fail
    TrackNotMade = 13,      // the trial sound track cannot be made
    PlacementFailed = 14,   // a sound does not go into the track (placement error)
    SoundNotLoaded = 15,    // a Sound entry's sound is not loaded
};

// Where a run failed; 0 when there is nothing to add.
enum class ErrorSubCode : int32_t {
    None = 0,
    LoadStimuli = 1,
    WaitTrialStart = 2,
    FlipLate = 6, // more than 5 ms late, or the previous flip still pending
    SlaveRead = 8,
    SlaveSend = 9,
    SlavePoll = 10,
    ImpulseLate = 11,
    FlipFailed = 13,
    Sound = 14, // track preparation, track start, or a late or failed StartSound
    PrepareTrialCommands = 15,
};

// Bytes of slave mode. Received while idle: 1..63 run test b-1, 64..127
// describe test b-65, 128 list, 129 acknowledge only. Received while a trial
// waits for its start: 131 start, 129 and 130 stop. Sent: the rest.
enum class SlaveByte : uint8_t {
    RunFirst = 1,
    RunLast = 63,
    DescribeFirst = 64,
    DescribeLast = 127,
    ListTests = 128,
    Ping = 129, // idle: answered with Ack; waiting for a trial: stop
    Stop = 130, // waiting for a trial: stop
    StartTrial = 131,
    Ack = 132, // done / ready for the next trial / first byte of a reply
    NoSuchTest = 133,
    ProtocolUnreadable = 134,
    PauseReached = 135,
};

constexpr uint8_t byteOf(SlaveByte b) {
    return static_cast<uint8_t>(b);
}

} // namespace vokarin
