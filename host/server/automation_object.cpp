#include "server/automation_object.h"

namespace cadhost::server {

namespace {

HostError typeMismatch(const QString& expected)
{
    return HostError(ErrTypeMismatch, QStringLiteral("Type mismatch: %1 expected").arg(expected));
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

QString toString(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (isNumber(v))
        return v.toString();
    throw typeMismatch(QStringLiteral("text"));
}

bool toBoolean(const QVariant& v)
{
    if (isNumber(v))
        return v.toDouble() != 0.0;
    throw typeMismatch(QStringLiteral("Boolean"));
}

qint64 toInteger(const QVariant& v)
{
    if (isNumber(v))
        return v.typeId() == QMetaType::Double ? qRound64(v.toDouble()) : v.toLongLong();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    throw typeMismatch(QStringLiteral("integer"));
}

double toReal(const QVariant& v)
{
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        double d = v.toString().trimmed().toDouble(&ok);
        if (ok)
            return d;
    }
    throw typeMismatch(QStringLiteral("number"));
}

QList<double> toPoint(const QVariant& v)
{
    if (v.canConvert<QList<double>>() && v.typeId() != QMetaType::QVariantList)
        return v.value<QList<double>>();
    if (v.typeId() == QMetaType::QVariantList) {
        QList<double> out;
        for (const QVariant& e : v.toList())
            out.push_back(toReal(e));
        return out;
    }
    throw typeMismatch(QStringLiteral("array of numbers"));
}

ObjectPtr toObject(const QVariant& v)
{
    if (v.canConvert<ObjectPtr>()) {
        ObjectPtr object = v.value<ObjectPtr>();
        if (object)
            return object;
    }
    throw typeMismatch(QStringLiteral("object"));
}

QVariant objectValue(const ObjectPtr& object)
{
    return QVariant::fromValue(object);
}

QVariant objectListValue(const QList<ObjectPtr>& objects)
{
    return QVariant::fromValue(objects);
}

const QVariant& Args::raw(qsizetype i) const
{
    if (i >= values_.size())
        throw HostError(ErrArgumentCount, QStringLiteral("Wrong number of arguments"));
    return values_.at(i);
}

QString Args::string(qsizetype i) const { return toString(raw(i)); }
bool Args::boolean(qsizetype i) const { return toBoolean(raw(i)); }
qint64 Args::integer(qsizetype i) const { return toInteger(raw(i)); }
double Args::real(qsizetype i) const { return toReal(raw(i)); }
QList<double> Args::point(qsizetype i) const { return toPoint(raw(i)); }
ObjectPtr Args::object(qsizetype i) const { return toObject(raw(i)); }

bool Args::isIndex(qsizetype i) const
{
    const QVariant& v = raw(i);
    return isNumber(v) && v.typeId() != QMetaType::Bool;
}

void AutomationObject::readable(const QString& name, Getter get)
{
    Member& m = members_[name.toLower()];
    if (!m.get && !m.set && !m.fn)
        order_.push_back(name);
    m.get = std::move(get);
}

void AutomationObject::writable(const QString& name, Getter get, Setter set)
{
    readable(name, std::move(get));
    members_[name.toLower()].set = std::move(set);
}

void AutomationObject::method(const QString& name, int minArgs, int maxArgs, Method fn)
{
    Member& m = members_[name.toLower()];
    if (!m.get && !m.set && !m.fn)
        order_.push_back(name);
    m.fn = std::move(fn);
    m.minArgs = minArgs;
    m.maxArgs = maxArgs;
}

QStringList AutomationObject::memberNames() const
{
    return order_;
}

const AutomationObject::Member& AutomationObject::find(const QString& name) const
{
    auto it = members_.constFind(name.toLower());
    if (it == members_.constEnd())
        throw HostError(ErrUnknownMember,
                        QStringLiteral("%1 has no property or method named '%2'").arg(typeName(), name));
    return it.value();
}

void AutomationObject::checkAlive() const
{
    if (!alive())
        throw HostError(ErrDeleted, QStringLiteral("The %1 object has been deleted").arg(typeName()));
}

QVariant AutomationObject::get(const QString& member)
{
    checkAlive();
    const Member& m = find(member);
    if (m.get)
        return m.get();
    // A method without arguments may be read like a property.
    if (m.fn && m.minArgs == 0)
        return m.fn(Args(QVariantList()));
    throw HostError(ErrUnknownMember, QStringLiteral("'%1' of %2 is not a property").arg(member, typeName()));
}

void AutomationObject::put(const QString& member, const QVariant& value)
{
    checkAlive();
    const Member& m = find(member);
    if (!m.set)
        throw HostError(ErrInvalidCall, QStringLiteral("'%1' of %2 is read-only").arg(member, typeName()));
    m.set(value);
}

QVariant AutomationObject::call(const QString& member, const QVariantList& args)
{
    checkAlive();
    const Member& m = find(member);
    if (!m.fn) {
        if (m.get && args.isEmpty())
            return m.get();
        throw HostError(ErrUnknownMember, QStringLiteral("'%1' of %2 is not a method").arg(member, typeName()));
    }
    if (args.size() < m.minArgs || args.size() > m.maxArgs)
        throw HostError(ErrArgumentCount, QStringLiteral("%1.%2 takes %3 to %4 arguments, %5 given")
                                              .arg(typeName(), member)
                                              .arg(m.minArgs)
                                              .arg(m.maxArgs)
                                              .arg(args.size()));
    return m.fn(Args(args));
}

} // namespace cadhost::server
