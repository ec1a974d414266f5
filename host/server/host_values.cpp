#include "server/host_values.h"

#include "automation/bus_values.h"

#include <QDBusObjectPath>

namespace cadhost::server {

namespace bus = tessaro::automation::bus;

namespace {

QVariant pathsOf(const QVariant& value, ObjectRegistry& registry)
{
    if (value.typeId() == qMetaTypeId<ObjectPtr>()) {
        const ObjectPtr object = value.value<ObjectPtr>();
        // A null object is "nothing".
        return object ? QVariant::fromValue(QDBusObjectPath(registry.pathFor(object))) : QVariant();
    }
    if (value.typeId() == qMetaTypeId<QList<ObjectPtr>>()) {
        QList<QDBusObjectPath> paths;
        for (const ObjectPtr& object : value.value<QList<ObjectPtr>>()) {
            if (!object)
                throw HostError(ErrInternal, QStringLiteral("Internal error: a collection holds an empty object"));
            paths.push_back(QDBusObjectPath(registry.pathFor(object)));
        }
        return QVariant::fromValue(paths);
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant& item : value.toList())
            out.push_back(pathsOf(item, registry));
        return out;
    }
    return value;
}

ObjectPtr objectAt(const QDBusObjectPath& path, ObjectRegistry& registry)
{
    ObjectPtr object = registry.find(path.path());
    if (!object)
        throw HostError(ErrDeleted, QStringLiteral("No object is served at %1; it may have been deleted").arg(path.path()));
    return object;
}

QVariant objectsOf(const QVariant& value, ObjectRegistry& registry)
{
    if (value.typeId() == qMetaTypeId<QDBusObjectPath>())
        return QVariant::fromValue(objectAt(value.value<QDBusObjectPath>(), registry));
    if (value.typeId() == qMetaTypeId<QList<QDBusObjectPath>>()) {
        QList<ObjectPtr> objects;
        for (const QDBusObjectPath& path : value.value<QList<QDBusObjectPath>>())
            objects.push_back(objectAt(path, registry));
        return QVariant::fromValue(objects);
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList out;
        for (const QVariant& item : value.toList())
            out.push_back(objectsOf(item, registry));
        return out;
    }
    return value;
}

} // namespace

QVariant toBus(const QVariant& value, ObjectRegistry& registry)
{
    std::optional<QVariant> wire = bus::toWire(pathsOf(value, registry));
    if (!wire)
        throw HostError(ErrInternal,
                        QStringLiteral("Internal error: a value of type %1 cannot be sent").arg(value.typeName()));
    return *wire;
}

QVariant fromBus(const QVariant& wire, ObjectRegistry& registry)
{
    std::optional<QVariant> plain = bus::valueFromWire(wire);
    if (!plain)
        throw HostError(ErrTypeMismatch, QStringLiteral("Type mismatch: a value of this D-Bus type is not accepted"));
    return objectsOf(*plain, registry);
}

} // namespace cadhost::server
