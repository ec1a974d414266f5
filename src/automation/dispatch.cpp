#include "automation/dispatch.h"

namespace tessaro::automation {

Result Result::fromValue(QVariant value)
{
    Result r;
    r.value_ = std::move(value);
    return r;
}

Result Result::fromError(long number, QString description)
{
    Result r;
    r.number_ = number;
    r.description_ = std::move(description);
    return r;
}

ObjectRef Result::object() const
{
    if (!ok() || !value_.canConvert<ObjectRef>())
        return {};
    return value_.value<ObjectRef>();
}

QList<ObjectRef> Result::objects() const
{
    if (!ok())
        return {};
    if (value_.canConvert<QList<ObjectRef>>())
        return value_.value<QList<ObjectRef>>();
    QList<ObjectRef> out;
    if (value_.typeId() == QMetaType::QVariantList) {
        for (const QVariant& v : value_.toList())
            if (v.canConvert<ObjectRef>())
                out.push_back(v.value<ObjectRef>());
    }
    return out;
}

QStringList Result::strings() const
{
    if (!ok())
        return {};
    if (value_.typeId() == QMetaType::QStringList)
        return value_.toStringList();
    if (value_.typeId() == QMetaType::QVariantList) {
        QStringList out;
        for (const QVariant& v : value_.toList())
            out.push_back(v.toString());
        return out;
    }
    return {};
}

QList<double> Result::doubles() const
{
    if (!ok())
        return {};
    if (value_.canConvert<QList<double>>())
        return value_.value<QList<double>>();
    QList<double> out;
    if (value_.typeId() == QMetaType::QVariantList)
        for (const QVariant& v : value_.toList())
            out.push_back(v.toDouble());
    return out;
}

QString Result::string() const { return ok() ? value_.toString() : QString(); }
qint64 Result::integer() const { return ok() ? value_.toLongLong() : 0; }
double Result::real() const { return ok() ? value_.toDouble() : 0.0; }
bool Result::boolean() const { return ok() && value_.toBool(); }

static Result objectNotSet()
{
    return Result::fromError(ErrObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

Result get(const ObjectRef& object, const QString& member)
{
    return object ? object->get(member) : objectNotSet();
}

Result put(const ObjectRef& object, const QString& member, const QVariant& value)
{
    return object ? object->put(member, value) : objectNotSet();
}

Result call(const ObjectRef& object, const QString& member, const QVariantList& args)
{
    return object ? object->call(member, args) : objectNotSet();
}

} // namespace tessaro::automation
