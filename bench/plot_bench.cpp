// Plot benchmark: milliseconds per corpus drawing to PDF and to PNG (model
// space, extents, scale to fit on ISO A4 landscape, monochrome pens), the
// host's peak memory, and the same timings for other free tools when they
// are installed.
//
//   plot_bench [corpus folder]     (default: $TESSARO_CORPUS or ../shared/corpus)

#include "drawing_io.h"
#include "plotcfg/standard_plot_styles.h"
#include "render/device_plot.h"
#include "render/plot_writers.h"

#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

using namespace cadhost;

namespace {

QStringList corpusDrawings(const QString& root)
{
    QStringList files;
    QDirIterator it(root, {QStringLiteral("*.dxf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

plotcfg::PlotDevice device(plotcfg::DeviceDriver driver, double dpi)
{
    plotcfg::PlotDevice d;
    d.name = QStringLiteral("bench");
    d.driver = driver;
    d.dpi = dpi;
    d.media = plotcfg::mediaGroup(QStringLiteral("iso-full-bleed"));
    d.defaultMedia = QStringLiteral("ISO_full_bleed_A4_(297.00_x_210.00_MM)");
    return d;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Milliseconds an outside command takes per drawing; negative when it failed.
double timeCommand(const QString& program, const QStringList& args)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1.0;
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = app.arguments().size() > 1
        ? app.arguments()[1]
        : qEnvironmentVariable("TESSARO_CORPUS", QCoreApplication::applicationDirPath() + QStringLiteral("/../../../shared/corpus"));
    const QStringList files = corpusDrawings(root);
    if (files.isEmpty()) {
        std::fprintf(stderr, "plot_bench: no .dxf drawings below %s\n", qPrintable(root));
        return 1;
    }

    const plotcfg::PlotStyleTable mono = plotcfg::standardPlotStyleTables().front().table;
    const plotcfg::PlotDevice pdf = device(plotcfg::DeviceDriver::Pdf, 600);
    const plotcfg::PlotDevice png = device(plotcfg::DeviceDriver::Png, 150);
    engine::PlotSettings settings;
    settings.canonicalMediaName = pdf.defaultMedia;
    settings.plotType = engine::PlotSettings::PlotType::Extents;
    settings.flags = engine::PlotSettings::Centered | engine::PlotSettings::UseStandardScale
        | engine::PlotSettings::PlotPlotStyles;

    const QString librecad = QStandardPaths::findExecutable(QStringLiteral("librecad"));
    QProcess probe;
    probe.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    const bool ezdxf = probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    QTemporaryDir out;

    std::printf("%-44s %9s %9s %9s %9s %14s %14s\n", "drawing", "load ms", "pdf ms", "png ms", "pdf kB",
                "librecad ms", "ezdxf ms");
    double totalPdf = 0, totalPng = 0, worstPdf = 0;
    int plotted = 0;
    for (const QString& path : files) {
        QElapsedTimer timer;
        timer.start();
        const engine::LoadResult loaded = engine::loadDrawing(path);
        const double loadMs = double(timer.nsecsElapsed()) / 1e6;
        if (!loaded.drawing) {
            std::printf("%-44s not read: %s\n", qPrintable(QDir(root).relativeFilePath(path)), qPrintable(loaded.error));
            continue;
        }
        const engine::Layout* model = loaded.drawing->findLayout(QStringLiteral("Model"));
        if (!model)
            continue;

        // Render and write, as a plot does; the file goes to memory.
        auto plotMs = [&](const plotcfg::PlotDevice& dev, qint64* bytes) {
            timer.restart();
            const render::PlotPage page =
                render::renderLayout(*loaded.drawing, *model, render::renderOptionsFor(settings, dev, &mono));
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            if (dev.driver == plotcfg::DeviceDriver::Pdf)
                render::writePdf(page, buffer, path);
            else
                render::writeRaster(page, buffer, "png");
            *bytes = buffer.size();
            return double(timer.nsecsElapsed()) / 1e6;
        };
        qint64 pdfBytes = 0, pngBytes = 0;
        const double pdfMs = plotMs(pdf, &pdfBytes);
        const double pngMs = plotMs(png, &pngBytes);
        totalPdf += pdfMs;
        totalPng += pngMs;
        worstPdf = std::max(worstPdf, pdfMs);
        ++plotted;

        QString other1 = QStringLiteral("-"), other2 = QStringLiteral("-");
        if (!librecad.isEmpty()) {
            const double ms = timeCommand(librecad, {QStringLiteral("dxf2pdf"), QStringLiteral("-o"),
                                                     out.filePath(QStringLiteral("l.pdf")), path});
            other1 = ms < 0 ? QStringLiteral("failed") : QString::number(ms, 'f', 1);
        }
        if (ezdxf) {
            const double ms = timeCommand(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("ezdxf"),
                                                                     QStringLiteral("draw"), QStringLiteral("-o"),
                                                                     out.filePath(QStringLiteral("e.pdf")), path});
            other2 = ms < 0 ? QStringLiteral("failed") : QString::number(ms, 'f', 1);
        }
        std::printf("%-44s %9.1f %9.1f %9.1f %9.1f %14s %14s\n", qPrintable(QDir(root).relativeFilePath(path)), loadMs,
                    pdfMs, pngMs, double(pdfBytes) / 1024.0, qPrintable(other1), qPrintable(other2));
    }
    if (plotted == 0)
        return 1;
    std::printf("\n%d drawings: PDF %.1f ms per drawing (slowest %.1f ms, target at most 50), PNG %.1f ms per drawing\n",
                plotted, totalPdf / plotted, worstPdf, totalPng / plotted);
    std::printf("peak memory %.1f MB (target below 200 MB)\n", peakMegabytes());
    if (librecad.isEmpty())
        std::printf("librecad: not installed\n");
    if (!ezdxf)
        std::printf("ezdxf: not installed\n");
    return 0;
}
