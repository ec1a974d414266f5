#include "render/device_plot.h"

#include "render/plot_writers.h"

#include <QSaveFile>

namespace cadhost::render {

const plotcfg::Media& layoutMedia(const engine::PlotSettings& settings, const plotcfg::PlotDevice& device)
{
    if (const plotcfg::Media* m = device.findMedia(settings.canonicalMediaName))
        return *m;
    if (const plotcfg::Media* m = device.findMedia(device.defaultMedia))
        return *m;
    return device.media.first();
}

std::optional<double> standardScaleFactor(int standardScale)
{
    // Paper length : drawing length. Architectural scales give inches of
    // paper per foot of drawing.
    static const double kRatios[] = {
        0,          1.0 / 128 / 12, 1.0 / 64 / 12, 1.0 / 32 / 12, 1.0 / 16 / 12, 3.0 / 32 / 12, 1.0 / 8 / 12,
        3.0 / 16 / 12, 1.0 / 4 / 12, 3.0 / 8 / 12, 1.0 / 2 / 12, 3.0 / 4 / 12, 1.0 / 12, 3.0 / 12,
        6.0 / 12,   1.0,            1.0,           0.5,           0.25,          0.125,         0.1,
        1.0 / 16,   0.05,           1.0 / 30,      0.025,         0.02,          0.01,          2.0,
        4.0,        8.0,            10.0,          100.0,         1000.0,
    };
    if (standardScale <= 0 || standardScale >= int(std::size(kRatios)))
        return std::nullopt;
    return kRatios[standardScale];
}

RenderOptions renderOptionsFor(const engine::PlotSettings& settings, const plotcfg::PlotDevice& device,
                               const plotcfg::PlotStyleTable* styles)
{
    using engine::PlotSettings;
    const plotcfg::Media& media = layoutMedia(settings, device);
    RenderOptions options;
    options.dpi = device.dpi;
    options.placement.paperMm = media.sizeMm(device.dpi);
    options.placement.marginsMm = media.marginsMm(device.dpi);
    options.placement.quarterTurns = settings.rotation;
    options.placement.centered = settings.centered();
    options.placement.originMm = QPointF(settings.plotOrigin.x, settings.plotOrigin.y);
    // Scales relate paper units to drawing units; paper inches become mm here.
    const double paperUnitMm = settings.paperUnits == PlotSettings::PaperUnits::Inches ? 25.4 : 1.0;
    if (settings.useStandardScale()) {
        if (const auto ratio = standardScaleFactor(settings.standardScaleType))
            options.placement.mmPerUnit = *ratio * paperUnitMm;
    } else if (settings.scaleDenominator > 0 && settings.scaleNumerator > 0) {
        options.placement.mmPerUnit = settings.scaleNumerator / settings.scaleDenominator * paperUnitMm;
    }
    options.area = settings.plotType;
    options.window = QRectF(QPointF(settings.windowMin.x, settings.windowMin.y),
                            QPointF(settings.windowMax.x, settings.windowMax.y));
    options.styles = (settings.flags & PlotSettings::PlotPlotStyles) ? styles : nullptr;
    return options;
}

QString writePlotFile(const PlotPage& page, const plotcfg::PlotDevice& device, const QString& path,
                      const QString& title)
{
    if (!device.writesFile())
        return QStringLiteral("the device %1 does not write files").arg(device.name);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    QString error;
    switch (device.driver) {
    case plotcfg::DeviceDriver::Pdf:
        error = writePdf(page, file, title);
        break;
    case plotcfg::DeviceDriver::Png:
        error = writeRaster(page, file, "png");
        break;
    case plotcfg::DeviceDriver::Jpg:
        error = writeRaster(page, file, "jpg");
        break;
    case plotcfg::DeviceDriver::Hpgl:
        error = writeHpgl(page, file);
        break;
    case plotcfg::DeviceDriver::Dwf:
        error = writeDwf(page, file, title);
        break;
    case plotcfg::DeviceDriver::None:
    case plotcfg::DeviceDriver::Printer:
        break;
    }
    if (!error.isEmpty()) {
        file.cancelWriting();
        return QStringLiteral("%1: %2").arg(path, error);
    }
    if (!file.commit())
        return QStringLiteral("%1: %2").arg(path, file.errorString());
    return {};
}

} // namespace cadhost::render
