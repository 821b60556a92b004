// The subject's answers and the operator's run keys: the keyboard and the
// mouse, polled by the runner's busy loops. At most one event per poll.
//
// Event codes (sent into the event log and compared with response rules):
//   -1        nothing happened
//   0..255    the key with this DirectInput key code went down
//   256 + b   mouse button b (0 left, 1 right, 2 middle, 3 fourth) went up
// Code 1 (Escape) stops a run, 28 (main Enter) pauses and resumes it; every
// other code above 0 is a response.
#pragma once

namespace vokarin {

// Open results; the runner ends the run with its input-devices result on any
// nonzero code. The numbers are those of the original device steps.
enum class InputOpenCode : int {
    Ok = 0,
    CreateInput = 1,       // the input system could not start
    CreateKeyboard = 2,    // no keyboard device
    KeyboardFormat = 3,    // keyboard state format refused
    KeyboardExclusive = 4, // keyboard could not be taken for the window
    KeyboardAcquire = 5,   // keyboard could not be acquired
    CreateMouse = 6,       // no mouse device
    MouseFormat = 7,       // mouse state format refused
    MouseExclusive = 8,    // mouse could not be taken for the window
    MouseAcquire = 9,      // mouse could not be acquired
};

// Fixed event codes.
inline constexpr int kNoInputEvent = -1;
inline constexpr int kMouseButtonEventBase = 256;
inline constexpr int kEscapeEvent = 1;
inline constexpr int kEnterEvent = 28;

class ResponseInput {
  public:
    virtual ~ResponseInput() = default;
    // Takes the keyboard and the mouse; Ok or the code of the failing step
    // (whatever was taken before is released again).
    virtual InputOpenCode Open() = 0;
    // One event code (table above). Never blocks, allocates nothing.
    virtual int Poll() = 0;
    // Releases the devices; harmless when not open.
    virtual void Close() = 0;
};

} // namespace vokarin
