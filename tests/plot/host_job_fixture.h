#pragma once
// A job wired to the real CAD host on a private session bus, with the
// recording window. The test is skipped when the host is not built.

#include "job_rig.h"
#include "private_session_bus.h"
#include "support/test_paths.h"

#include "automation/bus_contract.h"
#include "automation/dbus_connector.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QFile>

#include <gtest/gtest.h>

#include <signal.h>

namespace tessaro::testing {

class JobsWithHost : public ::testing::Test {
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
        shell.onEvents = nullptr;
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

} // namespace tessaro::testing
