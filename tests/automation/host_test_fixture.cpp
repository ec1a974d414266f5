#include "host_test_fixture.h"

#include "private_session_bus.h"
#include "support/test_paths.h"

#include "automation/bus_contract.h"
#include "cad/cad_connection.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>

#include <signal.h>

namespace tessaro::testing {

void HostOnPrivateBus::SetUp()
{
    const QString busError = usePrivateSessionBus();
    ASSERT_TRUE(busError.isEmpty()) << busError.toStdString();
    if (!QFile::exists(binDir() + "/cadhost"))
        GTEST_SKIP() << "cadhost not built in " << binDir().toStdString();
}

void HostOnPrivateBus::TearDown()
{
    killHostsOnSessionBus();
}

void killHostsOnSessionBus()
{
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    for (const QString& id : cad::CadConnection::attachOrder()) {
        const QDBusReply<uint> pid = bus->servicePid(automation::bus::serviceNameFor(id));
        if (pid.isValid())
            ::kill(pid_t(pid.value()), SIGKILL);
    }
}

} // namespace tessaro::testing
