#pragma once
// The whole program around its main window: entry, loading, the event loop
// and the end of the window.

#include "app/main_window.h"
#include "app/main_window_control.h"
#include "app/qt_message_boxes.h"
#include "app/qt_user_input.h"
#include "app/settings_store.h"
#include "app/shutdown_sequence.h"
#include "app/startup_sequence.h"
#include "cad/cad_connection.h"
#include "cad/plot_option_controls.h"
#include "discovery/drawing_discovery.h"
#include "plot/job_context.h"
#include "xref/batch_commands.h"

#include <QString>

#include <memory>

namespace tessaro {

class Program : public QObject {
    Q_OBJECT
public:
    // The settings file is for tests; the user's own store is used without it.
    explicit Program(automation::Connector& connector, const QString& settingsFile = {});
    ~Program() override;

    // Loads and shows the main window; false when the connection gave up and
    // the program has already ended.
    bool start();
    // Starts, runs the event loop, and ends; the process exit code.
    int run();
    // The window object is gone: drops the host's application object.
    void end();

    Form1& window() { return window_; }
    cad::CadConnection& connection() { return connection_; }
    UserInput& userInput() { return input_; }
    MessageBoxes& messages() { return messages_; }
    WindowControl& windowControl() { return control_; }
    cad::PlotOptionControls& plotOptionControls() { return *plotOptionControls_; }
    discovery::DrawingDiscovery& drawingDiscovery() { return *discovery_; }
    xref::BatchCommands& batchCommands() { return *batchCommands_; }

signals:
    // Start the folder tree pane inside the window's PicBrowse with this
    // folder selected.
    void folderTreeStartRequested(const QString& folder);

private:
    Form1 window_;
    QtUserInput input_;
    QtMessageBoxes messages_;
    MainWindowControl control_;
    std::unique_ptr<SettingsStore> settings_;
    cad::CadConnection connection_;
    StartupSequence startup_;
    ShutdownSequence shutdown_;
    std::unique_ptr<cad::PlotOptionControls> plotOptionControls_;
    std::unique_ptr<discovery::DrawingDiscovery> discovery_;
    std::unique_ptr<plot::JobContext> jobContext_;
    std::unique_ptr<xref::BatchCommands> batchCommands_;
};

} // namespace tessaro
