#include "automation/dbus_object.h"

#include "automation/bus_contract.h"
#include "automation/dbus_values.h"

#include <QDBusMessage>
#include <QDBusVariant>

#include <limits>

namespace tessaro::automation {

namespace {

// libdbus reads the largest timeout as "wait for ever".
constexpr int kNoTimeout = std::numeric_limits<int>::max();

} // namespace

Result errorResult(const QString& errorName, const QString& message)
{
    if (std::optional<long> number = bus::errorNumberOf(errorName))
        return Result::fromError(*number, message);
    if (bus::meansServerGone(errorName))
        return Result::fromError(ErrServerGone, kServerGoneDescription);
    return Result::fromError(ErrAutomation, message.isEmpty() ? errorName : message);
}

DBusObject::DBusObject(QDBusConnection connection, QString service, QString path)
    : connection_(std::move(connection)), service_(std::move(service)), path_(std::move(path))
{
}

Result DBusObject::get(const QString& member)
{
    return send(QStringLiteral("Get"), {member}, true);
}

Result DBusObject::put(const QString& member, const QVariant& value)
{
    WireValue wire = toServer(value, service_);
    if (!wire.error.isEmpty())
        return Result::fromError(ErrTypeMismatch, wire.error);
    return send(QStringLiteral("Put"), {member, QVariant::fromValue(QDBusVariant(wire.value))}, false);
}

Result DBusObject::call(const QString& member, const QVariantList& args)
{
    QVariantList wireArgs;
    for (const QVariant& arg : args) {
        WireValue wire = toServer(arg, service_);
        if (!wire.error.isEmpty())
            return Result::fromError(ErrTypeMismatch, wire.error);
        wireArgs.push_back(wire.value);
    }
    return send(QStringLiteral("Call"), {member, QVariant(wireArgs)}, true);
}

Result DBusObject::send(const QString& method, const QVariantList& arguments, bool expectValue)
{
    if (!connection_.isConnected())
        return Result::fromError(ErrServerGone, kServerGoneDescription);
    QDBusMessage request = QDBusMessage::createMethodCall(service_, path_, bus::kInterface, method);
    request.setArguments(arguments);
    request.setAutoStartService(false);
    const QDBusMessage reply = connection_.call(request, QDBus::Block, kNoTimeout);
    if (reply.type() == QDBusMessage::ErrorMessage)
        return errorResult(reply.errorName(), reply.errorMessage());
    if (reply.type() != QDBusMessage::ReplyMessage)
        return Result::fromError(ErrServerGone, kServerGoneDescription);
    if (!expectValue)
        return Result::fromValue({});
    const QVariantList values = reply.arguments();
    std::optional<QVariant> value =
        values.size() == 1 ? fromServer(values.front(), connection_, service_) : std::nullopt;
    if (!value)
        return Result::fromError(ErrBadReply, QStringLiteral("The automation server sent a reply of an unexpected shape"));
    return Result::fromValue(std::move(*value));
}

} // namespace tessaro::automation
