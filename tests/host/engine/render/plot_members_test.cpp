// The plot members as a client reaches them: a layout's plot settings with
// their refusals, and the document's Plot object writing files.

#include "drawing_fixture.h"
#include "server/document.h"
#include "server/system_variables.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cadhost::server;

namespace {

class PlotMembers : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keep the user's own devices and tables out of the test.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        drawingPath = QDir(folder.path()).filePath(QStringLiteral("plan.dwg"));
        document = Document::create(fixture::rectangleDrawing(), QStringLiteral("plan.dwg"), drawingPath, true,
                                    std::make_shared<SystemVariables>(), {});
        layout = toObject(document->get(QStringLiteral("ActiveLayout")));
        plot = toObject(document->get(QStringLiteral("Plot")));
    }
    void TearDown() override { document->markClosed(); }

    QVariant call(const ObjectPtr& o, const char* member, QVariantList args = {})
    {
        return o->call(QString::fromLatin1(member), args);
    }
    QStringList settings()
    {
        QStringList values;
        for (const char* m : {"ConfigName", "CanonicalMediaName", "PaperUnits", "PlotWithPlotStyles", "StyleSheet",
                              "PlotType", "StandardScale", "UseStandardScale", "PlotRotation", "CenterPlot"})
            values << layout->get(QString::fromLatin1(m)).toString();
        return values;
    }
    void configureForPdf()
    {
        layout->put(QStringLiteral("ConfigName"), QStringLiteral("DWG To PDF.pc3"));
        layout->put(QStringLiteral("CanonicalMediaName"), QStringLiteral("ISO_full_bleed_A4_(297.00_x_210.00_MM)"));
        layout->put(QStringLiteral("PlotWithPlotStyles"), true);
        layout->put(QStringLiteral("StyleSheet"), QStringLiteral("monochrome.ctb"));
        layout->put(QStringLiteral("PlotType"), 1);
        layout->put(QStringLiteral("StandardScale"), 0);
        layout->put(QStringLiteral("UseStandardScale"), true);
        layout->put(QStringLiteral("PlotRotation"), 1);
        layout->put(QStringLiteral("CenterPlot"), true);
    }

    QTemporaryDir config, folder;
    QString drawingPath;
    std::shared_ptr<Document> document;
    ObjectPtr layout, plot;
};

long errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const HostError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST_F(PlotMembers, ListsDevicesPapersAndTables)
{
    call(layout, "RefreshPlotDeviceInfo");
    const QStringList devices = call(layout, "GetPlotDeviceNames").toStringList();
    EXPECT_TRUE(devices.contains(QStringLiteral("None")));
    EXPECT_TRUE(devices.contains(QStringLiteral("DWG To PDF.pc3")));
    layout->put(QStringLiteral("ConfigName"), QStringLiteral("dwg to pdf.pc3"));
    EXPECT_EQ(layout->get(QStringLiteral("ConfigName")).toString(), QStringLiteral("DWG To PDF.pc3"));
    const QStringList media = call(layout, "GetCanonicalMediaNames").toStringList();
    EXPECT_TRUE(media.contains(QStringLiteral("ISO_A1_(841.00_x_594.00_MM)")));
    EXPECT_EQ(call(layout, "GetLocaleMediaName", {QStringLiteral("ISO_A1_(841.00_x_594.00_MM)")}).toString(),
              QStringLiteral("ISO A1 (841.00 x 594.00 MM)"));
    EXPECT_TRUE(call(layout, "GetPlotStyleTableNames").toStringList().contains(QStringLiteral("monochrome.ctb")));

    layout->put(QStringLiteral("CanonicalMediaName"), QStringLiteral("ISO_full_bleed_A4_(297.00_x_210.00_MM)"));
    layout->put(QStringLiteral("ConfigName"), QStringLiteral("PublishToWeb PNG.pc3"));
    EXPECT_EQ(layout->get(QStringLiteral("CanonicalMediaName")).toString(),
              QStringLiteral("ISO_full_bleed_A4_(297.00_x_210.00_MM)"))
        << "a device with the layout's paper keeps it";
    layout->put(QStringLiteral("ConfigName"), QStringLiteral("HP-GL2 Pen Plotter.pc3"));
    EXPECT_EQ(layout->get(QStringLiteral("CanonicalMediaName")).toString(), QStringLiteral("ISO_A1_(841.00_x_594.00_MM)"))
        << "a device without the layout's paper gives its own default";
}

TEST_F(PlotMembers, RefusedValuesLeaveTheLayoutAsItWas)
{
    configureForPdf();
    const QStringList before = settings();
    const qint64 changes = document->changes();
    struct Case {
        const char* member;
        QVariant value;
    };
    const Case cases[] = {
        {"ConfigName", QStringLiteral("No Such Plotter.pc3")},
        {"CanonicalMediaName", QStringLiteral("XGA_(1024.00_x_768.00_Pixels)")},
        {"CanonicalMediaName", QStringLiteral("A4")},
        {"StyleSheet", QStringLiteral("missing.ctb")},
        {"PaperUnits", 3},
        {"PlotType", 6},
        {"StandardScale", 99},
        {"PlotRotation", 4},
        {"PlotRotation", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorNumber([&] { layout->put(QString::fromLatin1(c.member), c.value); }), ErrRefused) << c.member;
        EXPECT_EQ(settings(), before) << c.member;
    }
    EXPECT_EQ(errorNumber([&] { call(layout, "GetLocaleMediaName", {QStringLiteral("Nope")}); }), ErrRefused);
    EXPECT_EQ(document->changes(), changes) << "a refused value changes nothing";
}

TEST_F(PlotMembers, PlotToFileWritesBesideTheDrawingAndNeverOntoIt)
{
    configureForPdf();
    plot->put(QStringLiteral("QuietErrorMode"), true);
    EXPECT_TRUE(call(plot, "PlotToFile", {QStringLiteral("plan.pdf"), QStringLiteral("DWG To PDF.pc3")}).toBool());
    const QString made = QDir(folder.path()).filePath(QStringLiteral("plan.pdf"));
    ASSERT_TRUE(QFile::exists(made));
    QFile pdf(made);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");

    // Drawing files and the open drawing itself are refused even in quiet mode.
    for (const QString& target : {QStringLiteral("plan.dwg"), QStringLiteral("PLAN.DXF"), drawingPath})
        EXPECT_EQ(errorNumber([&] { call(plot, "PlotToFile", {target, QStringLiteral("DWG To PDF.pc3")}); }), ErrRefused)
            << target.toStdString();
    EXPECT_EQ(errorNumber([&] { call(plot, "PlotToFile", {QStringLiteral("x.pdf"), QStringLiteral("Nope.pc3")}); }),
              ErrRefused);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.pdf")});

    // A plot that fails reports false in quiet mode and an error otherwise.
    const QVariantList nowhere{QStringLiteral("missing/plan.pdf"), QStringLiteral("DWG To PDF.pc3")};
    EXPECT_FALSE(call(plot, "PlotToFile", nowhere).toBool());
    plot->put(QStringLiteral("QuietErrorMode"), false);
    EXPECT_EQ(errorNumber([&] { call(plot, "PlotToFile", nowhere); }), ErrPlot);
}

TEST_F(PlotMembers, PlotToDeviceOfAFileDeviceWritesBesideTheDrawing)
{
    configureForPdf();
    plot->put(QStringLiteral("NumberOfCopies"), 3);
    EXPECT_EQ(plot->get(QStringLiteral("NumberOfCopies")).toInt(), 3);
    EXPECT_EQ(errorNumber([&] { plot->put(QStringLiteral("NumberOfCopies"), 0); }), ErrRefused);
    EXPECT_TRUE(call(plot, "PlotToDevice").toBool());
    EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("plan-Model.pdf"))));
    // A file name passed where a device is expected is not a device.
    EXPECT_EQ(errorNumber([&] { call(plot, "PlotToDevice", {QDir(folder.path()).filePath(QStringLiteral("plan.DWG"))}); }),
              ErrRefused);

    layout->put(QStringLiteral("ConfigName"), QStringLiteral("None"));
    EXPECT_EQ(errorNumber([&] { call(plot, "PlotToDevice"); }), ErrRefused) << "None cannot plot";
}
