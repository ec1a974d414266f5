#pragma once

namespace tessaro {

// What non-window code may do to the main window as a whole.
class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual void hideMainWindow() = 0;
    virtual void showMainWindow() = 0;
    // Unloads the main window (its shutdown runs) and ends the program.
    virtual void unloadAndEnd() = 0;
    // Hourglass while a drawing is worked on, the default pointer otherwise.
    virtual void setBusyPointer(bool busy) = 0;
};

} // namespace tessaro
