#include "plotcfg/device_registry.h"

#include "plotcfg/pc3_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace cadhost::plotcfg {

PlotDevice noneDevice()
{
    PlotDevice device;
    device.name = DeviceRegistry::noneName();
    device.driver = DeviceDriver::None;
    device.media = mediaGroup(QStringLiteral("iso-full-bleed")) + mediaGroup(QStringLiteral("ansi-full-bleed"));
    device.defaultMedia = device.media.first().canonicalName;
    return device;
}

DeviceRegistry::DeviceRegistry(QStringList plotterFolders, PrinterQuery printers)
    : folders_(std::move(plotterFolders)), printers_(std::move(printers))
{
    refresh();
}

void DeviceRegistry::refresh()
{
    devices_.clear();
    problems_.clear();
    devices_.push_back(noneDevice());
    if (printers_) {
        for (const PlotDevice& printer : printers_()) {
            if (!find(printer.name))
                devices_.push_back(printer);
        }
    }

    QList<PlotDevice> configured;
    for (const QString& folder : folders_) {
        const QFileInfoList entries =
            QDir(folder).entryInfoList({QStringLiteral("*.pc3"), QStringLiteral("*.PC3")}, QDir::Files, QDir::Name);
        for (const QFileInfo& entry : entries) {
            Pc3ReadResult read = readPc3(entry.absoluteFilePath());
            if (!read.device) {
                problems_.push_back(read.error);
                continue;
            }
            auto same = std::find_if(configured.begin(), configured.end(), [&](const PlotDevice& d) {
                return d.name.compare(read.device->name, Qt::CaseInsensitive) == 0;
            });
            if (same != configured.end())
                *same = *read.device;
            else
                configured.push_back(*read.device);
        }
    }
    std::sort(configured.begin(), configured.end(), [](const PlotDevice& a, const PlotDevice& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    for (const PlotDevice& device : configured) {
        if (!find(device.name))
            devices_.push_back(device);
    }
}

QStringList DeviceRegistry::deviceNames() const
{
    QStringList names;
    for (const PlotDevice& device : devices_)
        names.push_back(device.name);
    return names;
}

const PlotDevice* DeviceRegistry::find(const QString& name) const
{
    for (const PlotDevice& device : devices_) {
        if (device.name.compare(name, Qt::CaseInsensitive) == 0)
            return &device;
    }
    return nullptr;
}

} // namespace cadhost::plotcfg
