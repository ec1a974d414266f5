#include "automation/dbus_connector.h"

#include "automation/bus_contract.h"
#include "automation/class_registry.h"
#include "automation/dbus_object.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <csignal>

namespace tessaro::automation {

namespace {

// True once the process has ended, including as a zombie nobody reaps (a
// detached process's parent may be an init that does not).
bool processGone(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype end = line.lastIndexOf(')');
    return end >= 0 && line.mid(end + 2, 1) == "Z";
}

} // namespace

DBusConnector::DBusConnector(QString registryFile) : registryFile_(std::move(registryFile)) {}

QString DBusConnector::registryFile() const
{
    return registryFile_.isEmpty() ? ClassRegistry::findDefault() : registryFile_;
}

Result DBusConnector::attach(const QString& classId)
{
    const QString service = bus::serviceNameFor(classId);
    if (service.isEmpty())
        return Result::fromError(ErrNoRunningInstance, QStringLiteral("'%1' is not a valid class identifier").arg(classId));
    QDBusConnection connection = QDBusConnection::sessionBus();
    QDBusConnectionInterface* daemon = connection.isConnected() ? connection.interface() : nullptr;
    if (!daemon)
        return Result::fromError(ErrNoRunningInstance,
                                 QStringLiteral("No session bus: %1").arg(connection.lastError().message()));
    const QDBusReply<QString> owner = daemon->serviceOwner(service);
    if (!owner.isValid())
        return Result::fromError(ErrNoRunningInstance, QStringLiteral("No server of %1 is running").arg(classId));
    return Result::fromValue(
        QVariant::fromValue(ObjectRef(std::make_shared<DBusObject>(connection, owner.value(), bus::kApplicationPath))));
}

Result DBusConnector::create(const QString& classId)
{
    const QString service = bus::serviceNameFor(classId);
    if (service.isEmpty())
        return Result::fromError(ErrCannotCreate, QStringLiteral("'%1' is not a valid class identifier").arg(classId));
    const ClassRegistry::Lookup lookup = ClassRegistry(registryFile()).programFor(classId);
    if (lookup.program.isEmpty())
        return Result::fromError(ErrCannotCreate, lookup.error);
    QDBusConnection connection = QDBusConnection::sessionBus();
    QDBusConnectionInterface* daemon = connection.isConnected() ? connection.interface() : nullptr;
    if (!daemon)
        return Result::fromError(ErrCannotCreate,
                                 QStringLiteral("No session bus: %1").arg(connection.lastError().message()));

    qint64 pid = 0;
    if (!QProcess::startDetached(lookup.program, {QStringLiteral("--class-id"), classId}, QString(), &pid))
        return Result::fromError(ErrCannotCreate, QStringLiteral("%1 could not be started").arg(lookup.program));

    // The started server counts only once it owns the name itself; another
    // server that owns it already makes the new one give up and exit.
    const QDeadlineTimer deadline(startTimeout_);
    while (!deadline.hasExpired()) {
        const QDBusReply<uint> ownerPid = daemon->servicePid(service);
        if (ownerPid.isValid() && qint64(ownerPid.value()) == pid) {
            const QDBusReply<QString> owner = daemon->serviceOwner(service);
            if (owner.isValid())
                return Result::fromValue(QVariant::fromValue(
                    ObjectRef(std::make_shared<DBusObject>(connection, owner.value(), bus::kApplicationPath))));
        }
        if (processGone(pid))
            return Result::fromError(ErrCannotCreate,
                                     QStringLiteral("%1 ended before it served %2").arg(lookup.program, classId));
        QThread::msleep(50);
    }
    ::kill(pid_t(pid), SIGTERM);
    return Result::fromError(ErrCannotCreate, QStringLiteral("%1 did not start serving %2 within %3 seconds")
                                                  .arg(lookup.program, classId)
                                                  .arg(startTimeout_.count() / 1000.0));
}

} // namespace tessaro::automation
