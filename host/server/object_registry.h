#pragma once
// Hands out the object paths under which the host's objects are reached. The
// application object lives at /Application; every other object gets an opaque
// path the first time it is handed to a client and keeps it for as long as it
// is alive. Objects whose drawing was closed are dropped.

#include "server/automation_object.h"

#include <QHash>
#include <QString>

namespace cadhost::server {

class ObjectRegistry {
public:
    explicit ObjectRegistry(ObjectPtr application);

    // The object's path, assigning one on first sight.
    QString pathFor(const ObjectPtr& object);
    // The object served at path; null when there is none or it has died.
    ObjectPtr find(const QString& path);
    // True when a live object is served at path.
    bool serves(const QString& path) const;
    // Forgets every object that is no longer alive.
    void dropDead();
    qsizetype size() const { return objects_.size(); }

private:
    QHash<const AutomationObject*, QString> paths_;
    QHash<QString, ObjectPtr> objects_;
    quint64 nextId_ = 1;
    // Dead objects are swept when the table has grown to this size.
    qsizetype sweepAt_ = 64;
};

} // namespace cadhost::server
