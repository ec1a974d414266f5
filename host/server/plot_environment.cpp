#include "server/plot_environment.h"

#include "plotcfg/plot_folders.h"
#include "plotcfg/system_printers.h"

namespace cadhost::server {

PlotEnvironment& PlotEnvironment::instance()
{
    static PlotEnvironment environment;
    return environment;
}

plotcfg::DeviceRegistry& PlotEnvironment::devices()
{
    if (!devices_)
        devices_ = std::make_unique<plotcfg::DeviceRegistry>(plotcfg::plotterFolders(), &plotcfg::systemPrinters);
    return *devices_;
}

void PlotEnvironment::refresh()
{
    devices().refresh();
}

QStringList PlotEnvironment::styleTableNames() const
{
    return plotcfg::listPlotStyleTables(plotcfg::plotStyleFolders());
}

QString PlotEnvironment::styleTablePath(const QString& fileName) const
{
    return plotcfg::findPlotStyleTable(plotcfg::plotStyleFolders(), fileName);
}

std::optional<plotcfg::PlotStyleTable> PlotEnvironment::loadStyleTable(const QString& fileName, QString* error) const
{
    const QString path = styleTablePath(fileName);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("No plot style table named %1").arg(fileName);
        return std::nullopt;
    }
    return plotcfg::readPlotStyleTable(path, error);
}

} // namespace cadhost::server
