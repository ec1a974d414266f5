#include "app/startup_sequence.h"

#include "app/settings_store.h"
#include "app/shell_window.h"
#include "app/status_reporter.h"
#include "cad/cad_connection.h"
#include "cad/plot_options.h"

namespace tessaro {

StartupSequence::StartupSequence(ShellWindow& window, SettingsStore& settings, cad::CadConnection& connection,
                                 StatusReporter& status, cad::PlotOptions& plotOptions, QString helpFile)
    : window_(window), settings_(settings), connection_(connection), status_(status), plotOptions_(plotOptions),
      helpFile_(std::move(helpFile))
{
}

bool StartupSequence::load()
{
    window_.setPositionTwips(QPointF(settings_.readPosition(SettingsStore::kMainLeft),
                                     settings_.readPosition(SettingsStore::kMainTop)));
    plotOptions_.CadPaper = settings_.readPlotChoice(SettingsStore::kCadPaper);
    plotOptions_.CadPrinter = settings_.readPlotChoice(SettingsStore::kCadPrinter);
    plotOptions_.CadCTB = settings_.readPlotChoice(SettingsStore::kCadCTB);

    connection_.ConnectAutoCAD();
    if (connection_.programEnded())
        return false;
    if (!connection_.IsAutoCADAlive()) {
        connection_.ConnectAutoCAD();
        if (connection_.programEnded())
            return false;
    }

    window_.setupDrawingListColumns();
    window_.placeProgressBar();
    window_.resetProgressBar();
    status_.addStatusLine(kWelcomeLine1);
    status_.addStatusLine(kWelcomeLine2);
    window_.setPrintAllEnabled(false);
    window_.clickLandscape();
    plotOptions_.Landscape = true;
    window_.setHelpFile(helpFile_);
    window_.recordGeometry();
    return true;
}

} // namespace tessaro
