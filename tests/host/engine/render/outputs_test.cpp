// Plot files: real PDF, PNG, JPG, HP-GL/2 and DWF files from a small drawing,
// written beside and renamed so that a failed plot leaves nothing behind.

#include "drawing_fixture.h"
#include "plotcfg/media.h"
#include "render/device_plot.h"
#include "render/plot_writers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cadhost::render;
using namespace cadhost::plotcfg;
using namespace fixture;

namespace {

PlotDevice device(DeviceDriver driver, const QString& group, double dpi)
{
    PlotDevice d;
    d.name = QStringLiteral("Test device");
    d.driver = driver;
    d.dpi = dpi;
    d.media = mediaGroup(group);
    d.defaultMedia = d.media.first().canonicalName;
    return d;
}

PlotPage smallPlot(const PlotDevice& dev, const QString& media)
{
    auto drawing = fixture::rectangleDrawing();
    Entity circle;
    circle.properties.color = Color{1, {}};
    circle.geometry = Circle{{50, 25, 0}, 20};
    drawing->modelSpace()->entities.push_back(circle);
    Entity text;
    text.geometry = Text{{10, 10, 0}, {}, 5.0, 0.0, 1.0, 0.0, QStringLiteral("Standard"), QStringLiteral("PLAN 1")};
    drawing->modelSpace()->entities.push_back(text);

    PlotSettings settings;
    settings.configName = dev.name;
    settings.canonicalMediaName = media;
    settings.plotType = PlotSettings::PlotType::Extents;
    settings.flags = PlotSettings::Centered | PlotSettings::UseStandardScale;
    return renderLayout(*drawing, fixture::modelLayout(*drawing), renderOptionsFor(settings, dev, nullptr));
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PlotFiles, PdfIsOnePageOfThePaperSize)
{
    QTemporaryDir dir;
    const PlotDevice pdf = device(DeviceDriver::Pdf, QStringLiteral("iso-full-bleed"), 600);
    for (const char* media : {"ISO_full_bleed_A4_(297.00_x_210.00_MM)", "ISO_full_bleed_A1_(594.00_x_841.00_MM)"}) {
        const QString path = dir.filePath(QStringLiteral("plan.pdf"));
        const PlotPage page = smallPlot(pdf, QString::fromLatin1(media));
        ASSERT_FALSE(page.items.empty());
        ASSERT_EQ(writePlotFile(page, pdf, path, QStringLiteral("plan")), QString());
        const QByteArray bytes = contents(path);
        ASSERT_TRUE(bytes.startsWith("%PDF-")) << media;
        EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1) << media;
        const Media* m = pdf.findMedia(QString::fromLatin1(media));
        const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"))
                                                .match(QString::fromLatin1(bytes));
        ASSERT_TRUE(box.hasMatch()) << media;
        EXPECT_NEAR(box.captured(1).toDouble(), m->size.width() / 25.4 * 72, 1.0) << media;
        EXPECT_NEAR(box.captured(2).toDouble(), m->size.height() / 25.4 * 72, 1.0) << media;
    }
}

TEST(PlotFiles, RastersHaveTheMediaSizeAndDrawnPixels)
{
    QTemporaryDir dir;
    struct Case {
        DeviceDriver driver;
        const char* file;
    };
    for (const Case& c : {Case{DeviceDriver::Png, "plan.png"}, Case{DeviceDriver::Jpg, "plan.jpg"}}) {
        const PlotDevice raster = device(c.driver, QStringLiteral("raster"), 96);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_EQ(writePlotFile(smallPlot(raster, QStringLiteral("XGA_(1024.00_x_768.00_Pixels)")), raster, path,
                                QStringLiteral("plan")),
                  QString());
        const QImage image(path);
        ASSERT_FALSE(image.isNull()) << c.file;
        EXPECT_EQ(image.size(), QSize(1024, 768)) << c.file;
        int dark = 0, red = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                const QRgb p = image.pixel(x, y);
                dark += qGray(p) < 100;
                red += qRed(p) - std::max(qGreen(p), qBlue(p)) > 60; // reddish, after JPEG smearing too
            }
        }
        EXPECT_GT(dark, 100) << c.file << ": the outline and text are drawn";
        EXPECT_GT(red, 50) << c.file << ": the red circle is drawn in red";
    }
}

TEST(PlotFiles, PenPlotterAndDwfStreamsAreComplete)
{
    QTemporaryDir dir;
    const PlotDevice hpgl = device(DeviceDriver::Hpgl, QStringLiteral("iso"), 1016);
    const QString plt = dir.filePath(QStringLiteral("plan.plt"));
    ASSERT_EQ(writePlotFile(smallPlot(hpgl, hpgl.defaultMedia), hpgl, plt, QStringLiteral("plan")), QString());
    const QByteArray commands = contents(plt);
    EXPECT_TRUE(commands.startsWith("IN;PS"));
    EXPECT_TRUE(commands.contains("PD"));
    EXPECT_TRUE(commands.contains("PC2,255,0,0;") || commands.contains("PC1,255,0,0;")) << "a red pen";
    EXPECT_TRUE(commands.contains("LBPLAN 1\x03;"));
    EXPECT_TRUE(commands.trimmed().endsWith("PG;"));

    const PlotDevice dwf = device(DeviceDriver::Dwf, QStringLiteral("iso-full-bleed"), 400);
    const QString path = dir.filePath(QStringLiteral("plan.dwf"));
    ASSERT_EQ(writePlotFile(smallPlot(dwf, dwf.defaultMedia), dwf, path, QStringLiteral("plan")), QString());
    const QByteArray stream = contents(path);
    EXPECT_TRUE(stream.startsWith("(DWF V00.55)"));
    EXPECT_TRUE(stream.contains("(Color 255,0,0,255)"));
    EXPECT_TRUE(stream.contains("'PLAN 1'"));
    EXPECT_TRUE(stream.endsWith("(EndOfDWF)"));
}

TEST(PlotFiles, FailedPlotLeavesNoFileAndKeepsTheOldOne)
{
    QTemporaryDir dir;
    const PlotDevice pdf = device(DeviceDriver::Pdf, QStringLiteral("iso-full-bleed"), 600);
    PlotPage broken = smallPlot(pdf, pdf.defaultMedia);
    broken.paperMm = QSizeF(0, 0);

    const QString fresh = dir.filePath(QStringLiteral("fresh.pdf"));
    EXPECT_FALSE(writePlotFile(broken, pdf, fresh, QStringLiteral("x")).isEmpty());
    EXPECT_FALSE(QFile::exists(fresh));

    const QString old = dir.filePath(QStringLiteral("old.pdf"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous plot");
    }
    EXPECT_FALSE(writePlotFile(broken, pdf, old, QStringLiteral("x")).isEmpty());
    EXPECT_EQ(contents(old), QByteArray("previous plot"));

    const QString nowhere = dir.filePath(QStringLiteral("missing/folder/plan.pdf"));
    EXPECT_FALSE(writePlotFile(smallPlot(pdf, pdf.defaultMedia), pdf, nowhere, QStringLiteral("x")).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.pdf")})
        << "no partial or temporary file is left";
}

TEST(PlotFiles, PrinterReceivesTheJobWhenOneIsSetUp)
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    if (printers.isEmpty())
        GTEST_SKIP() << "no printer is set up in the print system (CUPS); nothing to print to";
    PlotDevice printer = device(DeviceDriver::Printer, QStringLiteral("iso"), 300);
    printer.name = printers.first().printerName();
    EXPECT_EQ(printPage(smallPlot(printer, printer.defaultMedia), printer.name, 2, QStringLiteral("cadhost test")),
              QString());
}
