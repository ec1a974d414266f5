// Plots one layout of a drawing file with the host's devices, papers and plot
// style tables, without the automation service:
//
//   cadhost_plot_drawing <drawing> <output file> [--device NAME] [--media NAME]
//                        [--table TABLE] [--rotate 0|1|2|3] [--layout NAME]
//
// The device defaults to the shipped one for the output's suffix, the paper to
// the device's default (--media also takes part of a canonical name, "A4");
// the drawing is plotted extents, scaled to fit and centred.

#include "drawing_io.h"
#include "plotcfg/device_registry.h"
#include "plotcfg/plot_folders.h"
#include "render/device_plot.h"
#include "render/plot_target.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

using namespace cadhost;

namespace {

QString deviceForSuffix(const QString& suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("pdf"))
        return QStringLiteral("DWG To PDF.pc3");
    if (s == QLatin1String("png"))
        return QStringLiteral("PublishToWeb PNG.pc3");
    if (s == QLatin1String("jpg") || s == QLatin1String("jpeg"))
        return QStringLiteral("PublishToWeb JPG.pc3");
    if (s == QLatin1String("dwf"))
        return QStringLiteral("DWF6 ePlot.pc3");
    if (s == QLatin1String("plt"))
        return QStringLiteral("HP-GL2 Pen Plotter.pc3");
    return {};
}

int fail(const QString& message)
{
    std::fprintf(stderr, "cadhost_plot_drawing: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plots a layout of a drawing file to a plot file."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("drawing"), QStringLiteral("The drawing (.dxf, .dwg)"));
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("The plot file to write"));
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("Plot device name"), QStringLiteral("name"));
    const QCommandLineOption media(QStringLiteral("media"), QStringLiteral("Paper (canonical name or part of one)"),
                                   QStringLiteral("name"));
    // Not "--style": the application object takes that one for itself.
    const QCommandLineOption style(QStringLiteral("table"), QStringLiteral("Plot style table"), QStringLiteral("file"));
    const QCommandLineOption rotate(QStringLiteral("rotate"), QStringLiteral("Quarter turns"), QStringLiteral("n"),
                                    QStringLiteral("0"));
    const QCommandLineOption layoutName(QStringLiteral("layout"), QStringLiteral("Layout to plot"), QStringLiteral("name"),
                                        QStringLiteral("Model"));
    parser.addOptions({device, media, style, rotate, layoutName});
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        parser.showHelp(2);
    const QString output = QFileInfo(args[1]).absoluteFilePath();
    if (render::isDrawingFileName(output))
        return fail(QStringLiteral("will not plot onto the drawing file %1").arg(output));

    plotcfg::DeviceRegistry devices(plotcfg::plotterFolders(), nullptr);
    const QString deviceName = parser.isSet(device) ? parser.value(device) : deviceForSuffix(QFileInfo(output).suffix());
    const plotcfg::PlotDevice* dev = devices.find(deviceName);
    if (!dev || !dev->writesFile())
        return fail(QStringLiteral("no file-writing plot device named '%1'").arg(deviceName));

    const engine::LoadResult loaded = engine::loadDrawing(args[0]);
    if (!loaded.drawing)
        return fail(loaded.error);
    const engine::Layout* layout = loaded.drawing->findLayout(parser.value(layoutName));
    if (!layout)
        return fail(QStringLiteral("the drawing has no layout named '%1'").arg(parser.value(layoutName)));

    engine::PlotSettings settings = layout->plot;
    settings.canonicalMediaName = dev->defaultMedia;
    if (parser.isSet(media)) {
        const QString wanted = parser.value(media);
        settings.canonicalMediaName.clear();
        for (const plotcfg::Media& m : dev->media) {
            if (m.canonicalName.compare(wanted, Qt::CaseInsensitive) == 0 || m.canonicalName.contains(wanted)) {
                settings.canonicalMediaName = m.canonicalName;
                break;
            }
        }
        if (settings.canonicalMediaName.isEmpty())
            return fail(QStringLiteral("the device %1 has no paper '%2'").arg(dev->name, wanted));
    }
    settings.plotType = engine::PlotSettings::PlotType::Extents;
    settings.rotation = std::int16_t(parser.value(rotate).toInt() & 3);
    settings.standardScaleType = 0;
    settings.flags |= engine::PlotSettings::Centered | engine::PlotSettings::UseStandardScale
        | engine::PlotSettings::PlotPlotStyles;

    std::optional<plotcfg::PlotStyleTable> table;
    if (parser.isSet(style)) {
        const QString path = plotcfg::findPlotStyleTable(plotcfg::plotStyleFolders(), parser.value(style));
        QString error;
        table = path.isEmpty() ? std::nullopt : plotcfg::readPlotStyleTable(path, &error);
        if (!table)
            return fail(error.isEmpty() ? QStringLiteral("no plot style table '%1'").arg(parser.value(style)) : error);
    }

    const render::PlotPage page =
        render::renderLayout(*loaded.drawing, *layout, render::renderOptionsFor(settings, *dev, table ? &*table : nullptr));
    const QString error = render::writePlotFile(page, *dev, output, QFileInfo(args[0]).fileName());
    if (!error.isEmpty())
        return fail(error);
    return 0;
}
