#include "automation/bus_values.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QStringList>

#include <limits>

namespace tessaro::automation::bus {

namespace {

// Reads an array whose elements have already become plain values.
std::optional<QVariant> fromArray(const QDBusArgument& arg)
{
    const QString elementSignature = arg.currentSignature().mid(1);
    QVariantList items;
    arg.beginArray();
    while (!arg.atEnd()) {
        std::optional<QVariant> item = fromWire(arg.asVariant());
        if (!item) {
            arg.endArray();
            return std::nullopt;
        }
        items.push_back(std::move(*item));
    }
    arg.endArray();

    if (elementSignature == u"d") {
        QList<double> out;
        for (const QVariant& v : items)
            out.push_back(v.toDouble());
        return QVariant::fromValue(out);
    }
    if (elementSignature == u"o") {
        QList<QDBusObjectPath> out;
        for (const QVariant& v : items)
            out.push_back(v.value<QDBusObjectPath>());
        return QVariant::fromValue(out);
    }
    if (elementSignature == u"s") {
        QStringList out;
        for (const QVariant& v : items)
            out.push_back(v.toString());
        return QVariant(out);
    }
    return QVariant(items);
}

std::optional<QVariant> fromArgument(const QDBusArgument& arg)
{
    switch (arg.currentType()) {
    case QDBusArgument::BasicType:
    case QDBusArgument::VariantType:
        return fromWire(arg.asVariant());
    case QDBusArgument::ArrayType:
        return fromArray(arg);
    default:
        return std::nullopt;
    }
}

// A single value in the form both sides use: the contract's own types as
// they are, other whole numbers widened, float as double.
std::optional<QVariant> normalScalar(const QVariant& value)
{
    const int type = value.typeId();
    if (type == qMetaTypeId<QDBusObjectPath>() || type == qMetaTypeId<QList<QDBusObjectPath>>()
        || type == qMetaTypeId<QList<double>>())
        return value;
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QStringList:
        return value;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
        return QVariant(value.toInt());
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
        return QVariant(value.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        if (n > qulonglong(std::numeric_limits<qlonglong>::max()))
            return std::nullopt;
        return QVariant(qlonglong(n));
    }
    case QMetaType::Float:
        return QVariant(value.toDouble());
    default:
        return std::nullopt;
    }
}

// Converts every element of a list; nullopt when one cannot be converted.
template <typename Convert>
std::optional<QVariant> convertList(const QVariantList& items, Convert convert)
{
    QVariantList out;
    for (const QVariant& item : items) {
        std::optional<QVariant> converted = convert(item);
        if (!converted)
            return std::nullopt;
        out.push_back(std::move(*converted));
    }
    return QVariant(out);
}

} // namespace

std::optional<QVariant> toWire(const QVariant& value)
{
    if (!value.isValid())
        return QVariant(QVariantList());
    // QtDBus wraps each element of a QVariantList in a variant itself.
    if (value.typeId() == QMetaType::QVariantList)
        return convertList(value.toList(), toWire);
    return normalScalar(value);
}

std::optional<QVariant> fromWire(const QVariant& wire)
{
    const int type = wire.typeId();
    if (type == qMetaTypeId<QDBusVariant>())
        return fromWire(wire.value<QDBusVariant>().variant());
    if (type == qMetaTypeId<QDBusArgument>())
        return fromArgument(wire.value<QDBusArgument>());
    if (type == QMetaType::QVariantList)
        return convertList(wire.toList(), fromWire);
    return normalScalar(wire);
}

std::optional<QVariant> valueFromWire(const QVariant& wire)
{
    std::optional<QVariant> plain = fromWire(wire);
    if (plain && plain->typeId() == QMetaType::QVariantList && plain->toList().isEmpty())
        return QVariant();
    return plain;
}

} // namespace tessaro::automation::bus
