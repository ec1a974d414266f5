#pragma once
// Serves every object of the registry on the bus under the one dispatch
// interface: Get(s) -> v, Put(s, v) and Call(s, av) -> v. A member's failure
// becomes an error reply named after its number, with its description as the
// message. Only programs of the host's own user are served.

#include "server/object_registry.h"

#include <QDBusVirtualObject>
#include <QSet>

namespace cadhost::server {

class BusAdapter : public QDBusVirtualObject {
    Q_OBJECT
public:
    explicit BusAdapter(ObjectRegistry& registry, QObject* parent = nullptr);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    bool isTrustedPeer(const QDBusMessage& message, const QDBusConnection& connection);
    QDBusMessage answer(const QDBusMessage& message);
    QVariant dispatch(const QDBusMessage& message, AutomationObject& object);

    ObjectRegistry& registry_;
    // Unique bus names already found to belong to the host's user; a unique
    // name is never given to another connection.
    QSet<QString> trustedPeers_;
};

} // namespace cadhost::server
