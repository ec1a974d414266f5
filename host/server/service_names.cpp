#include "server/service_names.h"

#include "automation/bus_contract.h"

#include <QDBusConnectionInterface>

namespace cadhost::server {

namespace bus = tessaro::automation::bus;

QStringList defaultClassIds()
{
    return {QStringLiteral("AutoCAD.Application.17"), QStringLiteral("AutoCAD.Application")};
}

ServiceNames serviceNamesFor(const QStringList& classIds)
{
    ServiceNames out;
    for (const QString& id : classIds) {
        if (!bus::isValidClassId(id)) {
            out.error = QStringLiteral("'%1' is not a valid class identifier (words of letters, digits and "
                                       "underscores separated by dots, not starting with a digit)")
                            .arg(id);
            out.names.clear();
            return out;
        }
        for (const QString& served : {id, bus::versionIndependentId(id)}) {
            const QString name = bus::serviceNameFor(served);
            if (!out.names.contains(name))
                out.names.push_back(name);
        }
    }
    return out;
}

QString claimServiceNames(QDBusConnection& connection, const QStringList& names)
{
    QDBusConnectionInterface* daemon = connection.interface();
    if (!daemon)
        return QStringLiteral("the session bus does not answer");
    for (const QString& name : names) {
        QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = daemon->registerService(
            name, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
        if (!reply.isValid())
            return QStringLiteral("cannot own the bus name %1: %2").arg(name, reply.error().message());
        if (reply.value() != QDBusConnectionInterface::ServiceRegistered)
            return QStringLiteral("the bus name %1 is already owned by another CAD host").arg(name);
    }
    return {};
}

} // namespace cadhost::server
