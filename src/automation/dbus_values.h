#pragma once
// The program's values on their way to the CAD host and back: object
// references travel as object paths of the server they came from.

#include "automation/dispatch.h"

#include <QDBusConnection>

#include <optional>

namespace tessaro::automation {

// A value to send to the server named service, ready for a D-Bus variant.
// Fails (with a description) for a value of a type the bus does not carry
// or an object of another server.
struct WireValue {
    QVariant value;
    QString error; // empty on success
};
WireValue toServer(const QVariant& value, const QString& service);

// A value from the server named service: object paths become references to
// objects of that server. nullopt for a value of a shape the bus contract
// does not use.
std::optional<QVariant> fromServer(const QVariant& wire, const QDBusConnection& connection, const QString& service);

} // namespace tessaro::automation
