#include "private_session_bus.h"

#include <QDBusConnection>
#include <QProcess>

#include <signal.h>
#include <sys/prctl.h>

namespace tessaro::testing {

BusDaemon startBusDaemon()
{
    auto* daemon = new QProcess;
    daemon->setProgram(QStringLiteral("dbus-daemon"));
    daemon->setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    daemon->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    daemon->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    daemon->start();
    if (!daemon->waitForStarted(5000)) {
        delete daemon;
        return {};
    }
    while (!daemon->canReadLine())
        if (!daemon->waitForReadyRead(5000)) {
            daemon->kill();
            daemon->waitForFinished();
            delete daemon;
            return {};
        }
    // The process object is left to run until the daemon is killed or the
    // test process ends.
    return {QString::fromUtf8(daemon->readLine()).trimmed(), daemon->processId()};
}

QString usePrivateSessionBus()
{
    static const QString outcome = [] {
        // QtDBus names its shared session connection this way; once it exists
        // the address can no longer be changed.
        if (QDBusConnection(QStringLiteral("qt_default_session_bus")).isConnected())
            return QStringLiteral("the session bus was used before the private bus was set up");
        const BusDaemon bus = startBusDaemon();
        if (bus.address.isEmpty())
            return QStringLiteral("dbus-daemon could not be started");
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
        if (!QDBusConnection::sessionBus().isConnected())
            return QStringLiteral("cannot connect to the private bus at %1").arg(bus.address);
        return QString();
    }();
    return outcome;
}

} // namespace tessaro::testing
