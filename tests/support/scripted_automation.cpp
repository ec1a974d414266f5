#include "support/scripted_automation.h"

namespace tessaro::testing {

QStringList CallLog::matching(const QString& prefix) const
{
    QStringList out;
    for (const QString& e : entries)
        if (e.startsWith(prefix))
            out.push_back(e);
    return out;
}

QString formatValue(const QVariant& value)
{
    if (value.canConvert<ObjectRef>()) {
        auto object = std::dynamic_pointer_cast<ScriptedObject>(value.value<ObjectRef>());
        return object ? object->name() : QStringLiteral("<object>");
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::QStringList: {
        QStringList parts;
        for (const QString& s : value.toStringList())
            parts.push_back(QLatin1Char('"') + s + QLatin1Char('"'));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant& v : value.toList())
            parts.push_back(formatValue(v));
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    default:
        if (!value.isValid())
            return QStringLiteral("<empty>");
        return value.toString();
    }
}

QVariant objectList(const QList<ObjectRef>& objects)
{
    return QVariant::fromValue(objects);
}

Result unknownMember(const QString& member)
{
    return Result::fromError(438, QStringLiteral("Object doesn't support this property or method: ") + member);
}

ScriptedObject::ScriptedObject(QString name, std::shared_ptr<CallLog> log)
    : name_(std::move(name)), log_(std::move(log))
{
}

ScriptedObject& ScriptedObject::property(const QString& member, QVariant value)
{
    values_[member] = std::move(value);
    return *this;
}

ScriptedObject& ScriptedObject::getter(const QString& member, Getter fn)
{
    getters_[member] = std::move(fn);
    return *this;
}

ScriptedObject& ScriptedObject::setter(const QString& member, Setter fn)
{
    setters_[member] = std::move(fn);
    return *this;
}

ScriptedObject& ScriptedObject::method(const QString& member, Method fn)
{
    methods_[member] = std::move(fn);
    return *this;
}

ScriptedObject& ScriptedObject::failing(const QString& member, long number, const QString& description)
{
    failures_[member] = Result::fromError(number, description);
    return *this;
}

Result ScriptedObject::get(const QString& member)
{
    log_->add(name_ + QStringLiteral(".Get ") + member);
    if (failures_.contains(member))
        return failures_.value(member);
    if (getters_.contains(member))
        return getters_.value(member)();
    if (values_.contains(member))
        return Result::fromValue(values_.value(member));
    return unknownMember(member);
}

Result ScriptedObject::put(const QString& member, const QVariant& value)
{
    log_->add(name_ + QStringLiteral(".Put ") + member + QStringLiteral("=") + formatValue(value));
    if (failures_.contains(member))
        return failures_.value(member);
    if (setters_.contains(member))
        return setters_.value(member)(value);
    values_[member] = value;
    return Result::fromValue({});
}

Result ScriptedObject::call(const QString& member, const QVariantList& args)
{
    QStringList shown;
    for (const QVariant& a : args)
        shown.push_back(formatValue(a));
    log_->add(name_ + QStringLiteral(".Call ") + member + QLatin1Char('(') + shown.join(QStringLiteral(", ")) +
              QLatin1Char(')'));
    if (failures_.contains(member))
        return failures_.value(member);
    if (methods_.contains(member))
        return methods_.value(member)(args);
    return unknownMember(member);
}

Result ScriptedConnector::attach(const QString& classId)
{
    log_->add(QStringLiteral("attach ") + classId);
    if (attach_.contains(classId))
        return attach_.value(classId)();
    return Result::fromError(429, QStringLiteral("No server is registered for this class"));
}

Result ScriptedConnector::create(const QString& classId)
{
    log_->add(QStringLiteral("create ") + classId);
    if (create_.contains(classId))
        return create_.value(classId)();
    return Result::fromError(429, QStringLiteral("No server is registered for this class"));
}

} // namespace tessaro::testing
