#include "automation/dbus_values.h"

#include "automation/bus_values.h"
#include "automation/dbus_object.h"

#include <QDBusObjectPath>

namespace tessaro::automation {

namespace {

// Object references as paths; nullopt when one belongs elsewhere.
std::optional<QVariant> pathsOf(const QVariant& value, const QString& service, QString& error)
{
    auto pathOf = [&](const ObjectRef& object) -> std::optional<QDBusObjectPath> {
        auto remote = std::dynamic_pointer_cast<DBusObject>(object);
        if (!remote || remote->service() != service) {
            error = QStringLiteral("Type mismatch: the object does not belong to this automation server");
            return std::nullopt;
        }
        return QDBusObjectPath(remote->path());
    };
    if (value.typeId() == qMetaTypeId<ObjectRef>()) {
        const ObjectRef object = value.value<ObjectRef>();
        if (!object)
            return QVariant();
        auto path = pathOf(object);
        return path ? std::optional<QVariant>(QVariant::fromValue(*path)) : std::nullopt;
    }
    if (value.typeId() == qMetaTypeId<QList<ObjectRef>>()) {
        QList<QDBusObjectPath> paths;
        for (const ObjectRef& object : value.value<QList<ObjectRef>>()) {
            auto path = pathOf(object);
            if (!path)
                return std::nullopt;
            paths.push_back(*path);
        }
        return QVariant::fromValue(paths);
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant& item : value.toList()) {
            auto converted = pathsOf(item, service, error);
            if (!converted)
                return std::nullopt;
            out.push_back(*converted);
        }
        return QVariant(out);
    }
    return value;
}

QVariant objectsOf(const QVariant& value, const QDBusConnection& connection, const QString& service)
{
    auto objectAt = [&](const QDBusObjectPath& path) {
        return ObjectRef(std::make_shared<DBusObject>(connection, service, path.path()));
    };
    if (value.typeId() == qMetaTypeId<QDBusObjectPath>())
        return QVariant::fromValue(objectAt(value.value<QDBusObjectPath>()));
    if (value.typeId() == qMetaTypeId<QList<QDBusObjectPath>>()) {
        QList<ObjectRef> objects;
        for (const QDBusObjectPath& path : value.value<QList<QDBusObjectPath>>())
            objects.push_back(objectAt(path));
        return QVariant::fromValue(objects);
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant& item : value.toList())
            out.push_back(objectsOf(item, connection, service));
        return out;
    }
    return value;
}

} // namespace

WireValue toServer(const QVariant& value, const QString& service)
{
    QString error;
    std::optional<QVariant> withPaths = pathsOf(value, service, error);
    if (!withPaths)
        return {{}, error};
    std::optional<QVariant> wire = bus::toWire(*withPaths);
    if (!wire)
        return {{}, QStringLiteral("Type mismatch: a value of type %1 cannot be sent to the automation server")
                        .arg(QString::fromLatin1(value.typeName()))};
    return {*wire, {}};
}

std::optional<QVariant> fromServer(const QVariant& wire, const QDBusConnection& connection, const QString& service)
{
    std::optional<QVariant> plain = bus::valueFromWire(wire);
    if (!plain)
        return std::nullopt;
    return objectsOf(*plain, connection, service);
}

} // namespace tessaro::automation
