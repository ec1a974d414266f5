#pragma once
// Closing the program: the unload request, the unload (settings, the host's
// drawings and the host the program started), the end of the window, and the
// exit commands.

namespace tessaro {
class SettingsStore;
class ShellWindow;
class UserInput;
namespace cad {
class CadConnection;
struct PlotOptions;
} // namespace cad

class ShutdownSequence {
public:
    ShutdownSequence(ShellWindow& window, SettingsStore& settings, cad::CadConnection& connection,
                     UserInput& input, const cad::PlotOptions& plotOptions);

    // Runs first, whatever closes the window.
    void unloadRequest();
    // Saves the settings unless the window is minimised, then closes the
    // host's drawings without saving and quits the host if the program started it.
    void unload();
    // The window object is gone: the application object is dropped.
    void end();
    // The host part of the exit commands; the caller then closes the window.
    void exitCommand();

private:
    void saveSettings();
    // Closes every drawing open in a host that still answers, then quits the
    // host when the program started it.
    void closeHost(bool yieldBetweenDrawings);

    ShellWindow& window_;
    SettingsStore& settings_;
    cad::CadConnection& connection_;
    UserInput& input_;
    const cad::PlotOptions& plotOptions_;
};

} // namespace tessaro
