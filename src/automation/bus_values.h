#pragma once
// Values as they travel inside a D-Bus variant, and back. Both sides speak in
// plain Qt values: bool, int, qlonglong, double, QString, QStringList,
// QList<double>, QDBusObjectPath, QList<QDBusObjectPath> and QVariantList of
// those. An invalid QVariant stands for "no value" (a method that returns
// nothing), which travels as an empty list of variants.

#include <QVariant>

#include <optional>

namespace tessaro::automation::bus {

// What QtDBus needs to send the value inside a variant; nullopt for a value of
// a type the bus contract does not carry.
std::optional<QVariant> toWire(const QVariant& value);

// A value as QtDBus delivered it (possibly a QDBusVariant or a QDBusArgument
// still to be read) as a plain value; nullopt for a shape the contract does
// not carry (structures, dictionaries, file descriptors).
std::optional<QVariant> fromWire(const QVariant& wire);

// fromWire for a whole value (a property, a result, an argument), where an
// empty list of variants means "no value" and becomes an invalid QVariant.
std::optional<QVariant> valueFromWire(const QVariant& wire);

} // namespace tessaro::automation::bus
