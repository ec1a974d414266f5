#pragma once
// A job wired to the real CAD host on a private session bus, with the
// recording window. The test is skipped when the host is not built.

#include "job_rig.h"
#include "host_test_fixture.h"
#include "private_session_bus.h"
#include "support/test_paths.h"

#include "automation/bus_contract.h"
#include "automation/dbus_connector.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QFile>

#include <gtest/gtest.h>


namespace tessaro::testing {

class JobsWithHost : public HostOnPrivateBus {
protected:
    void TearDown() override
    {
        shell.onEvents = nullptr;
        connection.QuitAutoCAD();
        HostOnPrivateBus::TearDown();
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
