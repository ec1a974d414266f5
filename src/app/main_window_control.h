#pragma once
// What the connection and the batch jobs may do to the main window as a whole.

#include "app/window_control.h"

namespace tessaro {

class Form1;

class MainWindowControl : public WindowControl {
public:
    explicit MainWindowControl(Form1& window) : window_(window) {}
    ~MainWindowControl() override;

    void hideMainWindow() override;
    void showMainWindow() override;
    // Runs the window's shutdown, closes it and leaves the event loop; when
    // the loop has not started yet, ended() tells the program not to start it.
    void unloadAndEnd() override;
    void setBusyPointer(bool busy) override;

    bool ended() const { return ended_; }

private:
    Form1& window_;
    bool ended_ = false;
    bool busy_ = false;
};

} // namespace tessaro
