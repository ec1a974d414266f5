#pragma once
// What every layout and plot of the host shares: the plot devices and the
// plot style tables found in the shipped and the user's folders.

#include "plotcfg/device_registry.h"
#include "plotcfg/plot_style_table.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace cadhost::server {

class PlotEnvironment {
public:
    static PlotEnvironment& instance();

    // Reads the device configurations and the print system's printers on
    // first use; refresh() reads them again.
    plotcfg::DeviceRegistry& devices();
    void refresh();

    QStringList styleTableNames() const;
    // Full path of a table by file name; empty when there is none.
    QString styleTablePath(const QString& fileName) const;
    std::optional<plotcfg::PlotStyleTable> loadStyleTable(const QString& fileName, QString* error) const;

private:
    std::unique_ptr<plotcfg::DeviceRegistry> devices_;
};

} // namespace cadhost::server
