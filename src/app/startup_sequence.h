#pragma once
// Loading of the main window: restore the saved position and plot choices,
// connect to the CAD host, prepare the drawing list, progress bar, status log,
// buttons and orientation.

#include <QString>

namespace tessaro {
class SettingsStore;
class ShellWindow;
class StatusReporter;
namespace cad {
class CadConnection;
struct PlotOptions;
} // namespace cad

inline const QString kWelcomeLine1 = QStringLiteral("Please use the Directroy list to Select your drawing's Folder.");
inline const QString kWelcomeLine2 =
    QStringLiteral("During the Search, Press 'Stop Search' to stop searching the files.");

class StartupSequence {
public:
    StartupSequence(ShellWindow& window, SettingsStore& settings, cad::CadConnection& connection,
                    StatusReporter& status, cad::PlotOptions& plotOptions, QString helpFile);

    // False when the connection gave up and the program has ended; the rest
    // of the load is then skipped.
    bool load();

private:
    ShellWindow& window_;
    SettingsStore& settings_;
    cad::CadConnection& connection_;
    StatusReporter& status_;
    cad::PlotOptions& plotOptions_;
    QString helpFile_;
};

} // namespace tessaro
