#include "plotcfg/system_printers.h"

#include <QPrinterInfo>
#include <QRegularExpression>

namespace cadhost::plotcfg {

Media mediaFromPageSize(const QPageSize& size)
{
    const bool inches = size.definitionUnits() == QPageSize::Inch;
    const QSizeF extent = size.size(inches ? QPageSize::Inch : QPageSize::Millimeter);
    QString stem = size.key();
    stem.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9.+-]+")), QStringLiteral("_"));
    if (QRegularExpression(QStringLiteral("^[AB][0-9]+$")).match(stem).hasMatch())
        stem.prepend(QStringLiteral("ISO_"));
    return makeMedia(stem, extent, inches ? MediaUnit::Inches : MediaUnit::Millimeters);
}

QList<PlotDevice> systemPrinters()
{
    QList<PlotDevice> out;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo& info : printers) {
        PlotDevice device;
        device.name = info.printerName();
        device.description = info.description();
        device.driver = DeviceDriver::Printer;
        device.dpi = 300.0;
        for (const QPageSize& size : info.supportedPageSizes()) {
            if (!size.isValid())
                continue;
            Media m = mediaFromPageSize(size);
            if (!device.findMedia(m.canonicalName))
                device.media.push_back(m);
        }
        if (device.media.isEmpty())
            device.media = mediaGroup(QStringLiteral("iso"));
        const QPageSize preferred = info.defaultPageSize();
        const Media* def = preferred.isValid() ? device.findMedia(mediaFromPageSize(preferred).canonicalName) : nullptr;
        device.defaultMedia = def ? def->canonicalName : device.media.first().canonicalName;
        out.push_back(device);
    }
    return out;
}

} // namespace cadhost::plotcfg
