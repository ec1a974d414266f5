// A print job against the real CAD host on a private session bus: a folder of
// small generated drawings is printed to PDF files beside them.

#include "job_rig.h"
#include "private_session_bus.h"
#include "support/corpus.h"

#include "automation/bus_contract.h"
#include "automation/dbus_connector.h"
#include "xref/batch_commands.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <QFile>

#include <gtest/gtest.h>

#include <signal.h>

namespace tessaro::testing {
namespace {

QString binDir()
{
    const QString fromEnvironment = qEnvironmentVariable("TESSARO_BIN_DIR");
    return fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")
                                     : fromEnvironment;
}

// One line from (0,0) to the given corner, in the oldest DXF release.
void writeDrawing(const QString& path, int width, int height)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                              "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n"
                              "11\n%1.0\n21\n%2.0\n31\n0.0\n0\nENDSEC\n0\nEOF\n")
                   .arg(width)
                   .arg(height)
                   .toLatin1());
}

QString firstContaining(const QStringList& names, const QString& part)
{
    for (const QString& name : names)
        if (name.contains(part, Qt::CaseInsensitive))
            return name;
    return {};
}

class PrintJobsWithHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString busError = usePrivateSessionBus();
        ASSERT_TRUE(busError.isEmpty()) << busError.toStdString();
        if (!QFile::exists(binDir() + "/cadhost"))
            GTEST_SKIP() << "cadhost not built in " << binDir().toStdString();
    }

    void TearDown() override
    {
        connection.QuitAutoCAD();
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        for (const QString& id : cad::CadConnection::attachOrder()) {
            const QDBusReply<uint> pid = bus->servicePid(automation::bus::serviceNameFor(id));
            if (pid.isValid())
                ::kill(pid_t(pid.value()), SIGKILL);
        }
    }

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    StopFlag stop;
    RecordingShell shell{log, stop};
    automation::DBusConnector connector{binDir() + "/automation-classes.ini"};
    cad::CadConnection connection{connector, shell, shell, shell, shell};
    cad::PlotOptions options;
    QString currentDrawingPath;
    plot::JobContext context{connection, shell, shell, stop, shell, shell, shell, options, shell, currentDrawingPath,
                             [] { return false; }, [] { return QString(); }};
    QTemporaryDir dir;
};

TEST_F(PrintJobsWithHost, PrintsEachDrawingOfAFolderToAPdfBesideIt)
{
    // A PDF writer among the user's own plot devices of the host started below.
    QDir().mkpath(dir.path() + "/config/cadhost/plotters");
    QFile device(dir.path() + "/config/cadhost/plotters/DWG To PDF.pc3");
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    device.write("format=cadhost-pc3 1\ndriver=pdf\nmedia-group=iso-full-bleed\n");
    device.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path() + "/config"));

    connection.ConnectAutoCAD();
    ASSERT_TRUE(connection.AcadApp());

    // The plot choices as the option lists would offer them.
    const automation::ObjectRef doc = automation::get(connection.application(), "ActiveDocument").object();
    const automation::ObjectRef layout = automation::get(doc, "ActiveLayout").object();
    options.CadPrinter = firstContaining(automation::call(layout, "GetPlotDeviceNames").strings(), "pdf");
    if (options.CadPrinter.isEmpty())
        GTEST_SKIP() << "the host offers no PDF device";
    automation::put(layout, "ConfigName", options.CadPrinter);
    options.CadPaper = firstContaining(automation::call(layout, "GetCanonicalMediaNames").strings(), "A4");
    options.CadCTB = "monochrome.ctb";
    ASSERT_FALSE(options.CadPaper.isEmpty());
    // A host built without drawing support says so when asked to plot.
    const automation::Result probe = automation::call(automation::get(doc, "Plot").object(), "PlotToFile",
                                                      {dir.path() + "/probe.pdf", options.CadPrinter});
    if (probe.description().contains("graphics layer"))
        GTEST_SKIP() << probe.description().toStdString();

    const QString folder = dir.path() + "/";
    writeDrawing(folder + "a.dxf", 100, 50);
    writeDrawing(folder + "b.dxf", 30, 60);
    shell.rows = {{folder, "a.dxf", true}, {folder, "gone.dxf", true}, {folder, "b.dxf", true}};

    xref::BatchCommands commands(context);
    commands.print.Command2_Click();

    for (const char* name : {"a.pdf", "b.pdf"}) {
        QFile pdf(folder + name);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << name;
    }
    const QStringList lines = log->matching("log ");
    EXPECT_EQ(lines.filter(" -  "), (QStringList{"log 1 -  " + folder + "gone.dxf", "log 1 -  " + folder + "a.dxf",
                                                 "log 2 -  " + folder + "b.dxf"}));
    EXPECT_EQ(lines.back(), "log Ready");
    // The drawings themselves are untouched and closed again.
    EXPECT_EQ(automation::get(automation::get(connection.application(), "Documents").object(), "Count").integer(), 1);
}

TEST_F(PrintJobsWithHost, WalksThePaperSpaceLayoutsOfARealDrawing)
{
    TESSARO_REQUIRE_CORPUS();
    const QString source = corpusDir() + "/dwg/example_2000.dxf";
    if (!QFile::exists(source))
        GTEST_SKIP() << "example_2000.dxf not in the corpus";
    const QString drawing = dir.path() + "/example.dxf";
    ASSERT_TRUE(QFile::copy(source, drawing));
    options = {"DWG To PDF.pc3", "A4", "monochrome.ctb", true, 0};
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

    commands.documents.CloseActiveDrawing();
    EXPECT_EQ(automation::get(automation::get(connection.application(), "Documents").object(), "Count").integer(), 1);
}

TEST_F(PrintJobsWithHost, HostKilledBeforeAPlotCostsOnlyThatDrawing)
{
    options = {"DWG To PDF.pc3", "A4", "monochrome.ctb", true, 0};
    const QString folder = dir.path() + "/";
    for (const char* name : {"a.dxf", "b.dxf", "c.dxf"})
        writeDrawing(folder + name, 10, 10);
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
    shell.onEvents = nullptr;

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
