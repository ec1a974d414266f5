// Plot devices: the shipped configurations, the user's own, printers, papers.

#include "plotcfg/device_registry.h"
#include "plotcfg/pc3_file.h"
#include "plotcfg/plot_folders.h"
#include "plotcfg/system_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cadhost::plotcfg;

namespace {

QString shippedPlotters()
{
    return sharedDataDir() + QStringLiteral("/plotters");
}

QList<PlotDevice> onePrinter()
{
    PlotDevice p;
    p.name = QStringLiteral("Office Laser");
    p.driver = DeviceDriver::Printer;
    p.media = mediaGroup(QStringLiteral("iso"));
    p.defaultMedia = p.media.first().canonicalName;
    return {p};
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QStringList canonicalNames(const PlotDevice& d)
{
    QStringList names;
    for (const Media& m : d.media)
        names << m.canonicalName;
    return names;
}

} // namespace

TEST(PlotDevices, ShippedDevicesPrintersAndNoneAreListed)
{
    DeviceRegistry registry({shippedPlotters()}, onePrinter);
    EXPECT_TRUE(registry.problems().isEmpty()) << registry.problems().join('\n').toStdString();
    const QStringList names = registry.deviceNames();
    EXPECT_EQ(names.first(), QStringLiteral("None"));
    for (const char* expected : {"Office Laser", "DWG To PDF.pc3", "PublishToWeb PNG.pc3", "PublishToWeb JPG.pc3",
                                 "DWF6 ePlot.pc3", "HP-GL2 Pen Plotter.pc3"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(expected))) << expected;
    ASSERT_NE(registry.find(QStringLiteral("dwg to pdf.PC3")), nullptr) << "names are found without regard to case";
    EXPECT_EQ(registry.find(QStringLiteral("No Such Plotter.pc3")), nullptr);
}

TEST(PlotDevices, PdfDeviceHasCanonicalAndLocaleNamesWithSizes)
{
    DeviceRegistry registry({shippedPlotters()}, nullptr);
    const PlotDevice* pdf = registry.find(QStringLiteral("DWG To PDF.pc3"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->driver, DeviceDriver::Pdf);
    const QStringList names = canonicalNames(*pdf);
    for (const char* n : {"ISO_full_bleed_A4_(297.00_x_210.00_MM)", "ISO_A1_(841.00_x_594.00_MM)",
                          "ANSI_A_(8.50_x_11.00_Inches)", "ISO_A4_(210.00_x_297.00_MM)"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;

    const Media* a4 = pdf->findMedia(QStringLiteral("ISO_full_bleed_A4_(297.00_x_210.00_MM)"));
    ASSERT_NE(a4, nullptr);
    EXPECT_EQ(a4->localeName, QStringLiteral("ISO full bleed A4 (297.00 x 210.00 MM)"));
    EXPECT_DOUBLE_EQ(a4->sizeMm(pdf->dpi).width(), 297.0);
    EXPECT_DOUBLE_EQ(a4->sizeMm(pdf->dpi).height(), 210.0);

    const Media* letter = pdf->findMedia(QStringLiteral("ANSI_A_(8.50_x_11.00_Inches)"));
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->localeName, QStringLiteral("ANSI A (8.50 x 11.00 Inches)"));
    EXPECT_NEAR(letter->sizeMm(pdf->dpi).width(), 215.9, 1e-9);
    EXPECT_GT(letter->marginsMm(pdf->dpi).left(), 0.0) << "a bordered paper has an unprintable border";
}

TEST(PlotDevices, RasterDevicesOfferPixelSizes)
{
    DeviceRegistry registry({shippedPlotters()}, nullptr);
    for (const char* name : {"PublishToWeb PNG.pc3", "PublishToWeb JPG.pc3"}) {
        const PlotDevice* d = registry.find(QString::fromLatin1(name));
        ASSERT_NE(d, nullptr) << name;
        const Media* xga = d->findMedia(QStringLiteral("XGA_(1024.00_x_768.00_Pixels)"));
        ASSERT_NE(xga, nullptr) << name;
        EXPECT_TRUE(xga->localeName.contains(QStringLiteral("Pix")));
        // Pixel papers convert at the device's resolution, so that rasterising
        // at that resolution gives exactly the named pixel count.
        EXPECT_NEAR(xga->sizeMm(d->dpi).width() * d->dpi / 25.4, 1024.0, 1e-9);
        EXPECT_EQ(d->defaultMedia, xga->canonicalName);
    }
}

TEST(PlotDevices, UserFolderAddsAndOverridesAndBadFilesAreReported)
{
    QTemporaryDir user;
    writeFile(user.filePath(QStringLiteral("My Plotter.pc3")),
              "format=cadhost-pc3 1\ndriver=hpgl\nmedia=Roll_36;914.4;1219.2;mm\n");
    writeFile(user.filePath(QStringLiteral("DWG To PDF.pc3")),
              "format=cadhost-pc3 1\ndriver=pdf\nmedia-group=iso\ndefault-media=ISO_A3_(420.00_x_297.00_MM)\n");
    writeFile(user.filePath(QStringLiteral("Broken.pc3")), "PIAFILEVERSION_2.0,PC3VER1,compress\r\n");

    DeviceRegistry registry({shippedPlotters(), user.path()}, nullptr);
    const PlotDevice* mine = registry.find(QStringLiteral("My Plotter.pc3"));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(canonicalNames(*mine), QStringList{QStringLiteral("Roll_36_(914.40_x_1219.20_MM)")});
    EXPECT_EQ(mine->fileSuffix(), QStringLiteral(".plt"));

    const PlotDevice* pdf = registry.find(QStringLiteral("DWG To PDF.pc3"));
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->defaultMedia, QStringLiteral("ISO_A3_(420.00_x_297.00_MM)")) << "the user's copy wins";
    EXPECT_EQ(registry.deviceNames().count(QStringLiteral("DWG To PDF.pc3")), 1);

    EXPECT_EQ(registry.find(QStringLiteral("Broken.pc3")), nullptr);
    ASSERT_EQ(registry.problems().size(), 1);
    EXPECT_TRUE(registry.problems().first().contains(QStringLiteral("Broken.pc3")));

    // A configuration added later shows after a refresh.
    writeFile(user.filePath(QStringLiteral("Later.pc3")), "format=cadhost-pc3 1\ndriver=png\nmedia-group=raster\n");
    EXPECT_EQ(registry.find(QStringLiteral("Later.pc3")), nullptr);
    registry.refresh();
    EXPECT_NE(registry.find(QStringLiteral("Later.pc3")), nullptr);
}

TEST(PlotDevices, MalformedConfigurationsNameTheirFault)
{
    struct Case {
        const char* content;
        const char* fault;
    };
    const Case cases[] = {
        {"", "empty"},
        {"driver=pdf\n", "format=cadhost-pc3 1 expected"},
        {"format=cadhost-pc3 2\ndriver=pdf\n", "format=cadhost-pc3 1 expected"},
        {"format=cadhost-pc3 1\nmedia-group=iso\n", "no driver"},
        {"format=cadhost-pc3 1\ndriver=plotter\n", "unknown driver"},
        {"format=cadhost-pc3 1\ndriver=printer\nmedia-group=iso\n", "unknown driver"},
        {"format=cadhost-pc3 1\ndriver=pdf\n", "no paper"},
        {"format=cadhost-pc3 1\ndriver=pdf\nmedia-group=metric\n", "unknown media group"},
        {"format=cadhost-pc3 1\ndriver=pdf\nmedia=A4;210;x;mm\n", "paper must read"},
        {"format=cadhost-pc3 1\ndriver=pdf\nmedia=A4;210;297;cm\n", "paper must read"},
        {"format=cadhost-pc3 1\ndriver=pdf\nmedia=A4;0;297;mm\n", "paper must read"},
        {"format=cadhost-pc3 1\ndriver=png\ndpi=0\nmedia-group=raster\n", "resolution"},
        {"format=cadhost-pc3 1\ndriver=pdf\nmedia-group=iso\ndefault-media=Nope\n", "not among"},
        {"format=cadhost-pc3 1\ndriver=pdf\ncolour=red\n", "unknown setting"},
        {"format=cadhost-pc3 1\ndriver pdf\n", "key=value"},
    };
    for (const Case& c : cases) {
        const Pc3ReadResult r = parsePc3(QByteArray(c.content), QStringLiteral("Test.pc3"));
        EXPECT_FALSE(r.device.has_value()) << c.content;
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.fault))) << c.content << " -> " << r.error.toStdString();
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Test.pc3, line "))) << r.error.toStdString();
    }
}

TEST(PlotDevices, PrinterPapersAreNamedLikeOtherPapers)
{
    const Media a4 = mediaFromPageSize(QPageSize(QPageSize::A4));
    EXPECT_EQ(a4.canonicalName, QStringLiteral("ISO_A4_(210.00_x_297.00_MM)"));
    EXPECT_EQ(a4.localeName, QStringLiteral("ISO A4 (210.00 x 297.00 MM)"));
    const Media letter = mediaFromPageSize(QPageSize(QPageSize::Letter));
    EXPECT_EQ(letter.canonicalName, QStringLiteral("Letter_(8.50_x_11.00_Inches)"));
}

TEST(PlotDevices, SystemPrintersWhenThePrintSystemHasAny)
{
    const QList<PlotDevice> printers = systemPrinters();
    if (printers.isEmpty())
        GTEST_SKIP() << "the print system reports no printer";
    for (const PlotDevice& p : printers) {
        EXPECT_FALSE(p.name.isEmpty());
        EXPECT_FALSE(p.media.isEmpty()) << p.name.toStdString();
        EXPECT_NE(p.findMedia(p.defaultMedia), nullptr) << p.name.toStdString();
    }
}
