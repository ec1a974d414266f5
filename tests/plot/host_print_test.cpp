// A print job against the real CAD host on a private session bus: a folder of
// small generated drawings is printed to PDF files beside them.

#include "generated_drawings.h"
#include "host_job_fixture.h"
#include "support/corpus.h"

#include "xref/batch_commands.h"

#include <QDeadlineTimer>
#include <QThread>

#include <signal.h>

namespace tessaro::testing {
namespace {

QString firstContaining(const QStringList& names, const QString& part)
{
    for (const QString& name : names)
        if (name.contains(part, Qt::CaseInsensitive))
            return name;
    return {};
}

class PrintJobsWithHost : public JobsWithHost {
protected:
    // Starts the host with a PDF writer among the user's own plot devices and
    // chooses it, A4 and monochrome.ctb as the option lists would. Skips the
    // test when the host cannot draw.
    void connectWithPdfDevice()
    {
        QDir().mkpath(dir.path() + "/config/cadhost/plotters");
        QFile device(dir.path() + "/config/cadhost/plotters/DWG To PDF.pc3");
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        device.write("format=cadhost-pc3 1\ndriver=pdf\nmedia-group=iso-full-bleed\n");
        device.close();
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));

        connection.ConnectAutoCAD();
        ASSERT_TRUE(connection.AcadApp());
        const automation::ObjectRef doc = automation::get(connection.application(), "ActiveDocument").object();
        const automation::ObjectRef layout = automation::get(doc, "ActiveLayout").object();
        options.CadPrinter = firstContaining(automation::call(layout, "GetPlotDeviceNames").strings(), "pdf");
        ASSERT_FALSE(options.CadPrinter.isEmpty());
        automation::put(layout, "ConfigName", options.CadPrinter);
        options.CadPaper = firstContaining(automation::call(layout, "GetCanonicalMediaNames").strings(), "A4");
        options.CadCTB = "monochrome.ctb";
        ASSERT_FALSE(options.CadPaper.isEmpty());
        // A host built without drawing support says so when asked to plot.
        const automation::Result probe = automation::call(automation::get(doc, "Plot").object(), "PlotToFile",
                                                          {dir.path() + "/probe.pdf", options.CadPrinter});
        if (probe.description().contains("graphics layer"))
            GTEST_SKIP() << probe.description().toStdString();
    }

    static void expectPdf(const QString& path)
    {
        QFile pdf(path);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << path.toStdString();
    }
};

TEST_F(PrintJobsWithHost, PrintsEachDrawingOfAFolderToAPdfBesideIt)
{
    ASSERT_NO_FATAL_FAILURE(connectWithPdfDevice());
    if (IsSkipped())
        return;

    const QString folder = dir.path() + "/";
    writeTextFile(folder + "a.dxf", drawingText({}));
    writeTextFile(folder + "b.dxf", drawingText({}));
    shell.rows = {{folder, "a.dxf", true}, {folder, "gone.dxf", true}, {folder, "b.dxf", true}};

    xref::BatchCommands commands(context);
    commands.print.Command2_Click();

    expectPdf(folder + "a.pdf");
    expectPdf(folder + "b.pdf");
    const QStringList lines = log->matching("log ");
    EXPECT_EQ(lines.filter(" -  "), (QStringList{"log 1 -  " + folder + "gone.dxf", "log 1 -  " + folder + "a.dxf",
                                                 "log 2 -  " + folder + "b.dxf"}));
    EXPECT_EQ(lines.back(), "log Ready");
    // The drawings are closed again.
    for (const automation::ObjectRef& open :
         automation::call(automation::get(connection.application(), "Documents").object(), "Items").objects())
        EXPECT_FALSE(automation::get(open, "Name").string().endsWith("dxf"));
}

// DWG drawings of three releases print as the DXF ones do.
TEST_F(PrintJobsWithHost, PrintsDwgDrawingsOfEveryContainerKind)
{
    TESSARO_REQUIRE_CORPUS();
    const QString folder = dir.path() + "/";
    const QStringList sources = {"2000/Arc.dwg", "2007/Line.dwg", "2018/Multiline.dwg"};
    const QStringList names = {"arc.dwg", "line.dwg", "walls.dwg"};
    for (qsizetype i = 0; i < sources.size(); ++i) {
        if (!QFile::copy(corpusDir() + "/dwg/" + sources[i], folder + names[i]))
            GTEST_SKIP() << sources[i].toStdString() << " not in the corpus";
        shell.rows.push_back({folder, names[i], true});
    }
    ASSERT_NO_FATAL_FAILURE(connectWithPdfDevice());
    if (IsSkipped())
        return;

    xref::BatchCommands commands(context);
    commands.print.Command2_Click();

    for (const char* name : {"arc.pdf", "line.pdf", "walls.pdf"})
        expectPdf(folder + name);
    EXPECT_EQ(log->matching("log ").filter(" -  ").size(), 3);
    EXPECT_EQ(log->matching("log ").back(), "log Ready");
}

TEST_F(PrintJobsWithHost, WalksThePaperSpaceLayoutsOfARealDrawing)
{
    TESSARO_REQUIRE_CORPUS();
    const QString source = corpusDir() + "/dwg/example_2000.dxf";
    if (!QFile::exists(source))
        GTEST_SKIP() << "example_2000.dxf not in the corpus";
    ASSERT_NO_FATAL_FAILURE(connectWithPdfDevice());
    if (IsSkipped())
        return;
    const QString drawing = dir.path() + "/example.dxf";
    ASSERT_TRUE(QFile::copy(source, drawing));
    currentDrawingPath = drawing;

    xref::BatchCommands commands(context);
    ASSERT_TRUE(commands.documents.OpenDrawing(drawing, true));
    ASSERT_TRUE(commands.documents.ActivateDrawing(drawing, true));
    const automation::ObjectRef doc = automation::get(connection.application(), "ActiveDocument").object();
    QStringList paperLayouts;
    for (const automation::ObjectRef& layout :
         automation::call(automation::get(doc, "Layouts").object(), "Items").objects()) {
        const QString name = automation::get(layout, "Name").string();
        if (!name.contains("Model"))
            paperLayouts << name;
    }
    ASSERT_FALSE(paperLayouts.isEmpty());
    EXPECT_EQ(commands.plotter.GetLayouts(), paperLayouts.size());

    commands.plotter.SetLayoutsToPlot();
    // Each paper-space layout was made active in turn; the last one stays so.
    EXPECT_EQ(automation::get(automation::get(doc, "ActiveLayout").object(), "Name").string(), paperLayouts.back());
    EXPECT_EQ(automation::call(doc, "GetVariable", {"BACKGROUNDPLOT"}).integer(), 0);
    // One file per layout, named after the drawing and the layout, beside the drawing.
    for (const QString& name : paperLayouts)
        expectPdf(dir.path() + "/example_" + name + ".pdf");

    commands.documents.CloseActiveDrawing();
    for (const automation::ObjectRef& open :
         automation::call(automation::get(connection.application(), "Documents").object(), "Items").objects())
        EXPECT_NE(automation::get(open, "Name").string(), "example.dxf");
}

TEST_F(PrintJobsWithHost, HostKilledBeforeAPlotCostsOnlyThatDrawing)
{
    options = {"DWG To PDF.pc3", "A4", "monochrome.ctb", true, 0};
    const QString folder = dir.path() + "/";
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"})
        writeTextFile(folder + name, drawingText({}));
    shell.rows = {{folder, "a.dxf", true}, {folder, "b.dxf", true}, {folder, "c.dxf", true}};

    connection.ConnectAutoCAD();
    const QString service = automation::bus::serviceNameFor("AutoCAD.Application");
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    const uint firstHost = bus->servicePid(service).value();
    ASSERT_NE(firstHost, 0u);
    // The host goes away just as the second drawing is about to plot.
    shell.onEvents = [&] {
        if (log->entries.back() != "events" ||
            !log->entries.contains("log Printing Model Space from Drawing " + folder + "b.dxf ...") ||
            bus->servicePid(service).value() != firstHost)
            return;
        ::kill(pid_t(firstHost), SIGKILL);
        const QDeadlineTimer deadline(10000);
        while (bus->isServiceRegistered(service).value() && !deadline.hasExpired())
            QThread::msleep(20);
    };

    xref::BatchCommands commands(context);
    commands.print.Command2_Click();

    const QStringList lines = log->matching("log ");
    EXPECT_EQ(lines.filter(" -  "), (QStringList{"log 1 -  " + folder + "b.dxf", "log 1 -  " + folder + "a.dxf",
                                                 "log 2 -  " + folder + "c.dxf"}));
    EXPECT_EQ(lines.back(), "log Ready");
    const uint secondHost = bus->servicePid(service).value();
    EXPECT_NE(secondHost, 0u);
    EXPECT_NE(secondHost, firstHost);
}

} // namespace
} // namespace tessaro::testing
