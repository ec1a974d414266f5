#pragma once
// All plot devices the host knows: "None", the printers of the print system
// and the device configurations (.pc3) of the plotter folders.

#include "plotcfg/plot_device.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace cadhost::plotcfg {

class DeviceRegistry {
public:
    using PrinterQuery = std::function<QList<PlotDevice>()>;

    // Reads the configurations in the folders (later folders override earlier
    // ones) and asks printers() for the print system's printers.
    DeviceRegistry(QStringList plotterFolders, PrinterQuery printers);

    // Reads everything again; a configuration added or removed since shows.
    void refresh();

    // "None", then the printers, then the configurations, each group in the
    // order the print system or the file names give.
    QStringList deviceNames() const;
    // The device by name, without regard to case; null when unknown.
    const PlotDevice* find(const QString& name) const;
    // Configurations that could not be read, one line each.
    const QStringList& problems() const { return problems_; }

    static QString noneName() { return QStringLiteral("None"); }

private:
    QStringList folders_;
    PrinterQuery printers_;
    QList<PlotDevice> devices_;
    QStringList problems_;
};

// The placeholder device "None".
PlotDevice noneDevice();

} // namespace cadhost::plotcfg
