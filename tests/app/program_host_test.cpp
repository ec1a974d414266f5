// The program against real CAD hosts on a private session bus: start-up
// attaches to or starts a host, exit closes its drawings and quits only the
// host the program started.

#include "app/program.h"
#include "automation/bus_contract.h"
#include "automation/dbus_connector.h"
#include "automation/dbus_object.h"
#include "host_test_fixture.h"
#include "private_session_bus.h"
#include "support/test_paths.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>


namespace tessaro::testing {
namespace {

QDBusConnectionInterface* busDaemon()
{
    return QDBusConnection::sessionBus().interface();
}

bool owned(const QString& id)
{
    return busDaemon()->isServiceRegistered(automation::bus::serviceNameFor(id)).value();
}

bool waitUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QThread::msleep(20);
    }
    return false;
}

class ProgramWithHost : public HostOnPrivateBus {
protected:
    void TearDown() override
    {
        HostOnPrivateBus::TearDown();
        waitUntil([] { return !owned("AutoCAD.Application"); });
    }

    QStringList logLines(Program& program)
    {
        QStringList lines;
        QListWidget* list = program.window().LstStatus();
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }

    QTemporaryDir dir;
    automation::DBusConnector connector{binDir() + "/automation-classes.ini"};
};

TEST_F(ProgramWithHost, StartsAHostWhenNoneRunsAndQuitsItOnExit)
{
    Program program(connector, dir.filePath("Tessaro.conf"));
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(program.connection().StartedAutoCAD());
    EXPECT_EQ(logLines(program).mid(0, 3),
              (QStringList{"Opening Autocad in Background. Please Wait... ",
                           "Please use the Directroy list to Select your drawing's Folder.",
                           "During the Search, Press 'Stop Search' to stop searching the files."}));
    ASSERT_TRUE(owned("AutoCAD.Application"));

    program.window().exitProgram();
    EXPECT_TRUE(waitUntil([] { return !owned("AutoCAD.Application"); }));
}

TEST_F(ProgramWithHost, AttachedHostKeepsRunningWithItsDrawingsClosed)
{
    QProcess host;
    host.start(binDir() + "/cadhost", {"--class-id", "AutoCAD.Application"});
    ASSERT_TRUE(host.waitForStarted());
    ASSERT_TRUE(waitUntil([] { return owned("AutoCAD.Application"); }));

    {
        Program program(connector, dir.filePath("Tessaro.conf"));
        ASSERT_TRUE(program.start());
        EXPECT_FALSE(program.connection().StartedAutoCAD());
        EXPECT_EQ(logLines(program).value(0), "Please use the Directroy list to Select your drawing's Folder.");
        // The connection gave the host an open drawing.
        const automation::ObjectRef documents =
            automation::get(program.connection().application(), "Documents").object();
        EXPECT_EQ(automation::get(documents, "Count").integer(), 1);

        program.window().close();
        program.end();
    }

    ASSERT_TRUE(owned("AutoCAD.Application"));
    automation::DBusObject app(QDBusConnection::sessionBus(),
                               automation::bus::serviceNameFor("AutoCAD.Application"),
                               automation::bus::kApplicationPath);
    const automation::ObjectRef documents = app.get("Documents").object();
    EXPECT_EQ(automation::get(documents, "Count").integer(), 0);
    host.kill();
    host.waitForFinished();
}

} // namespace
} // namespace tessaro::testing
