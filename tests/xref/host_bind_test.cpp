// The bind job against the real CAD host on a private session bus: a drawing
// whose reference was saved under another root is repaired, bound and saved;
// a reference whose file is nowhere is reported and left alone.

#include "job_rig.h"
#include "private_session_bus.h"

#include "automation/bus_contract.h"
#include "automation/dbus_connector.h"
#include "xref/batch_commands.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDir>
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

void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toLatin1());
}

QString line(int x, int y)
{
    return QStringLiteral("0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n%1.0\n21\n%2.0\n31\n0.0\n").arg(x).arg(y);
}

// A drawing in the oldest DXF release with one line and, for each pair of
// block name and saved path, an external reference inserted at the origin.
QString drawingText(const QList<std::pair<QString, QString>>& xrefs)
{
    QString blocks;
    QString inserts;
    for (const auto& [name, savedPath] : xrefs) {
        blocks += QStringLiteral("0\nBLOCK\n8\n0\n2\n%1\n70\n4\n10\n0.0\n20\n0.0\n30\n0.0\n3\n%1\n1\n%2\n"
                                 "0\nENDBLK\n8\n0\n")
                      .arg(name, savedPath);
        inserts += QStringLiteral("0\nINSERT\n8\n0\n2\n%1\n10\n0.0\n20\n0.0\n30\n0.0\n").arg(name);
    }
    return QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n"
                          "0\nSECTION\n2\nBLOCKS\n") +
           blocks + QStringLiteral("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n") + line(100, 50) + inserts +
           QStringLiteral("0\nENDSEC\n0\nEOF\n");
}

class BindJobWithHost : public ::testing::Test {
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

TEST_F(BindJobWithHost, RepairsBindsAndSavesAndReportsTheUnresolvedReference)
{
    // Seven one-letter folders spend the repair's folder walk before it could
    // climb out of the test's folder.
    const QString folder = dir.path() + "/a/b/c/d/e/f/g/Jobs";
    const QString drawing = folder + "/plan.dxf";
    writeFile(folder + "/xref/part.dxf", drawingText({}));
    writeFile(drawing, drawingText({{"PART", "C:\\Old\\Jobs\\xref\\part.dxf"}, {"GHOST", "C:\\Old\\ghost.dxf"}}));
    shell.rows = {{folder + "/", "plan.dxf", true}};

    xref::BatchCommands commands(context);
    commands.bind.mnuBindAll_Click();

    EXPECT_EQ(log->matching("log "),
              (QStringList{"log The selected drawing will be processed now ... ",
                           "log During this process you can press the 'stop binding' button to interupt this "
                           "procedure...",
                           "log Opening Drawing " + drawing + " ...",
                           "log Binding External references in Drawing " + drawing + " ...",
                           "log Could not process 1 of 2 external References in " + drawing,
                           "log Closing Drawing " + drawing + " ...",
                           "log The external References were bound in these drawings Successfully: ",
                           "log 1 -  " + drawing, "log Ready"}));

    // The saved drawing holds the part itself; the missing reference is still one.
    automation::ObjectRef documents = automation::get(connection.application(), "Documents").object();
    automation::ObjectRef reopened = automation::call(documents, "Open", {drawing, true}).object();
    ASSERT_TRUE(reopened);
    automation::ObjectRef blocks = automation::get(reopened, "Blocks").object();
    EXPECT_FALSE(automation::get(automation::call(blocks, "Item", {"PART"}).object(), "IsXRef").boolean());
    EXPECT_TRUE(automation::get(automation::call(blocks, "Item", {"GHOST"}).object(), "IsXRef").boolean());
}

} // namespace
} // namespace tessaro::testing
