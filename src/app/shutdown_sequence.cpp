#include "app/shutdown_sequence.h"

#include "app/settings_store.h"
#include "app/shell_window.h"
#include "app/user_input.h"
#include "cad/cad_connection.h"
#include "cad/plot_options.h"

namespace tessaro {

using automation::ObjectRef;

ShutdownSequence::ShutdownSequence(ShellWindow& window, SettingsStore& settings, cad::CadConnection& connection,
                                   UserInput& input, const cad::PlotOptions& plotOptions)
    : window_(window), settings_(settings), connection_(connection), input_(input), plotOptions_(plotOptions)
{
}

void ShutdownSequence::unloadRequest()
{
    window_.closeFolderTree();
    window_.closeHelpWindows();
}

void ShutdownSequence::unload()
{
    window_.unloadOtherWindows();
    if (!window_.isMinimised())
        saveSettings();
    closeHost(false);
}

void ShutdownSequence::end()
{
    connection_.setAcadApp(nullptr);
}

void ShutdownSequence::exitCommand()
{
    closeHost(true);
    connection_.setAcadApp(nullptr);
}

void ShutdownSequence::saveSettings()
{
    const QPointF position = window_.positionTwips();
    settings_.writePosition(SettingsStore::kMainLeft, float(position.x()));
    settings_.writePosition(SettingsStore::kMainTop, float(position.y()));
    settings_.writePlotChoice(SettingsStore::kCadPaper, plotOptions_.CadPaper);
    settings_.writePlotChoice(SettingsStore::kCadPrinter, plotOptions_.CadPrinter);
    settings_.writePlotChoice(SettingsStore::kCadCTB, plotOptions_.CadCTB);
    settings_.flush();
}

void ShutdownSequence::closeHost(bool yieldBetweenDrawings)
{
    if (!connection_.AcadApp() || !connection_.IsAutoCADAlive())
        return;
    const ObjectRef documents = automation::get(connection_.application(), QStringLiteral("Documents")).object();
    if (automation::get(documents, QStringLiteral("Count")).integer() >= 1) {
        const QList<ObjectRef> open = automation::call(documents, QStringLiteral("Items")).objects();
        for (const ObjectRef& document : open) {
            if (yieldBetweenDrawings)
                input_.processEvents();
            automation::call(document, QStringLiteral("Close"), {false});
        }
    }
    if (connection_.StartedAutoCAD())
        connection_.QuitAutoCAD();
}

} // namespace tessaro
