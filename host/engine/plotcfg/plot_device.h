#pragma once
// A plot device: a file writer described by a .pc3 configuration, or a printer
// of the print system. Each device carries its media catalogue.

#include "plotcfg/media.h"

#include <QList>
#include <QString>

#include <optional>

namespace cadhost::plotcfg {

// None is the placeholder device of a layout that has no device yet: it has
// papers but cannot plot.
enum class DeviceDriver { None, Pdf, Png, Jpg, Dwf, Hpgl, Printer };

struct PlotDevice {
    // The name plot settings use: the configuration's file name ("DWG To
    // PDF.pc3") or the printer's name as the print system gives it.
    QString name;
    QString description;
    DeviceDriver driver = DeviceDriver::Pdf;
    // Raster resolution, and the resolution that pixel media convert at.
    double dpi = 150.0;
    QList<Media> media;
    // Canonical name of the paper a new layout gets on this device.
    QString defaultMedia;
    // The .pc3 file the device was read from; empty for printers.
    QString sourceFile;

    const Media* findMedia(const QString& canonicalName) const;
    bool writesFile() const { return driver != DeviceDriver::Printer && driver != DeviceDriver::None; }
    // Suffix of the files the device writes, with the dot; empty when it writes none.
    QString fileSuffix() const;
};

std::optional<DeviceDriver> driverFromName(const QString& name);
QString driverName(DeviceDriver driver);

} // namespace cadhost::plotcfg
