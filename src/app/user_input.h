#pragma once

namespace tessaro {

// The main window's stop flag, set by the stop button, cleared by whoever
// starts a search or a batch job.
struct StopFlag {
    bool requested = false;
};

// Access to the window system's input queue for long loops that must stay
// responsive on the one user-interface thread.
class UserInput {
public:
    virtual ~UserInput() = default;
    // True when keyboard or mouse input is waiting for the program.
    virtual bool inputPending() = 0;
    // Lets the window system deliver pending events once.
    virtual void processEvents() = 0;
};

// The pending-input check: only when input is waiting are events processed
// and the stop flag read. Returns true when a stop was requested.
inline bool stopAfterPendingInput(UserInput& input, const StopFlag& stop)
{
    if (!input.inputPending())
        return false;
    input.processEvents();
    return stop.requested;
}

// Processes events unconditionally, then reads the stop flag.
inline bool stopAfterEvents(UserInput& input, const StopFlag& stop)
{
    input.processEvents();
    return stop.requested;
}

} // namespace tessaro
