#include "server/bus_adapter.h"

#include "automation/bus_contract.h"
#include "server/host_values.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include <unistd.h>

namespace cadhost::server {

namespace bus = tessaro::automation::bus;

namespace {

const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString kAccessDenied = QStringLiteral("org.freedesktop.DBus.Error.AccessDenied");

const QString kDispatchIntrospection = QStringLiteral(
    "  <interface name=\"org.tessaro.Automation.Dispatch\">\n"
    "    <method name=\"Get\">\n"
    "      <arg name=\"member\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"value\" type=\"v\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Put\">\n"
    "      <arg name=\"member\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"value\" type=\"v\" direction=\"in\"/>\n"
    "    </method>\n"
    "    <method name=\"Call\">\n"
    "      <arg name=\"member\" type=\"s\" direction=\"in\"/>\n"
    "      <arg name=\"arguments\" type=\"av\" direction=\"in\"/>\n"
    "      <arg name=\"result\" type=\"v\" direction=\"out\"/>\n"
    "    </method>\n"
    "  </interface>\n");

// The D-Bus signature each method of the interface takes.
QString expectedSignature(const QString& method)
{
    if (method == u"Get")
        return QStringLiteral("s");
    if (method == u"Put")
        return QStringLiteral("sv");
    if (method == u"Call")
        return QStringLiteral("sav");
    return {};
}

QDBusMessage hostErrorReply(const QDBusMessage& message, long number, const QString& description)
{
    return message.createErrorReply(bus::errorNameFor(number), description);
}

} // namespace

BusAdapter::BusAdapter(ObjectRegistry& registry, QObject* parent) : QDBusVirtualObject(parent), registry_(registry) {}

QString BusAdapter::introspect(const QString& path) const
{
    return registry_.serves(path) ? kDispatchIntrospection : QString();
}

bool BusAdapter::isTrustedPeer(const QDBusMessage& message, const QDBusConnection& connection)
{
    const QString sender = message.service();
    if (trustedPeers_.contains(sender))
        return true;
    QDBusConnectionInterface* daemon = connection.interface();
    if (!daemon)
        return false;
    QDBusReply<uint> uid = daemon->serviceUid(sender);
    if (!uid.isValid() || uid.value() != ::getuid())
        return false;
    trustedPeers_.insert(sender);
    return true;
}

bool BusAdapter::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    QDBusMessage reply;
    if (!isTrustedPeer(message, connection)) {
        reply = message.createErrorReply(kAccessDenied,
                                         QStringLiteral("This CAD host serves only programs of its own user"));
    } else if (!message.interface().isEmpty() && message.interface() != bus::kInterface) {
        // Introspection and the other standard interfaces are answered by Qt.
        return false;
    } else {
        reply = answer(message);
    }
    if (message.isReplyRequired())
        connection.send(reply);
    return true;
}

QDBusMessage BusAdapter::answer(const QDBusMessage& message)
{
    const QString method = message.member();
    const QString signature = expectedSignature(method);
    if (signature.isEmpty())
        return message.createErrorReply(kUnknownMethod,
                                        QStringLiteral("The interface %1 has no method %2").arg(bus::kInterface, method));
    if (message.signature() != signature)
        return message.createErrorReply(kInvalidArgs, QStringLiteral("%1 takes arguments of signature (%2), not (%3)")
                                                          .arg(method, signature, message.signature()));
    ObjectPtr object = registry_.find(message.path());
    if (!object)
        return hostErrorReply(message, ErrDeleted,
                              QStringLiteral("No object is served at %1; it may have been deleted").arg(message.path()));
    try {
        const QVariant result = dispatch(message, *object);
        if (method == u"Put")
            return message.createReply();
        return message.createReply(QVariant::fromValue(QDBusVariant(toBus(result, registry_))));
    } catch (const HostError& error) {
        return hostErrorReply(message, error.number(), error.description());
    } catch (const std::exception& error) {
        return hostErrorReply(message, ErrInternal, QStringLiteral("Internal error: %1").arg(QString::fromLocal8Bit(error.what())));
    }
}

QVariant BusAdapter::dispatch(const QDBusMessage& message, AutomationObject& object)
{
    const QList<QVariant> arguments = message.arguments();
    const QString member = arguments.at(0).toString();
    const QString method = message.member();
    if (method == u"Get")
        return object.get(member);
    if (method == u"Put") {
        object.put(member, fromBus(arguments.at(1), registry_));
        return {};
    }
    // The argument list arrives as one array of variants.
    const QVariant list = fromBus(arguments.at(1), registry_);
    return object.call(member, list.isValid() ? list.toList() : QVariantList());
}

} // namespace cadhost::server
