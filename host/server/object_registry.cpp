#include "server/object_registry.h"

#include "automation/bus_contract.h"

namespace cadhost::server {

ObjectRegistry::ObjectRegistry(ObjectPtr application)
{
    const QString path = tessaro::automation::bus::kApplicationPath;
    paths_.insert(application.get(), path);
    objects_.insert(path, std::move(application));
}

QString ObjectRegistry::pathFor(const ObjectPtr& object)
{
    auto known = paths_.constFind(object.get());
    if (known != paths_.constEnd())
        return known.value();
    if (objects_.size() >= sweepAt_) {
        dropDead();
        sweepAt_ = std::max<qsizetype>(64, objects_.size() * 2);
    }
    const QString path = QStringLiteral("/Object/%1").arg(nextId_++);
    paths_.insert(object.get(), path);
    objects_.insert(path, object);
    return path;
}

ObjectPtr ObjectRegistry::find(const QString& path)
{
    auto it = objects_.find(path);
    if (it == objects_.end())
        return {};
    if (!it.value()->alive()) {
        paths_.remove(it.value().get());
        objects_.erase(it);
        return {};
    }
    return it.value();
}

bool ObjectRegistry::serves(const QString& path) const
{
    const ObjectPtr object = objects_.value(path);
    return object && object->alive();
}

void ObjectRegistry::dropDead()
{
    for (auto it = objects_.begin(); it != objects_.end();) {
        if (it.value()->alive()) {
            ++it;
            continue;
        }
        paths_.remove(it.value().get());
        it = objects_.erase(it);
    }
}

} // namespace cadhost::server
