#pragma once
// A scripted stand-in for the CAD host: objects whose members are set up by a
// test and that write every get, put and call into one shared log.

#include "automation/dispatch.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

namespace tessaro::testing {

using automation::ObjectRef;
using automation::Result;

struct CallLog {
    QStringList entries;
    void add(const QString& entry) { entries.push_back(entry); }
    // Entries that start with the given prefix, in order.
    QStringList matching(const QString& prefix) const;
    void clear() { entries.clear(); }
};

// Formats a value the way the log shows it: "text", 12, 1.5, true, an
// object's name, [a, b] for lists.
QString formatValue(const QVariant& value);

class ScriptedObject : public automation::Dispatch {
public:
    using Getter = std::function<Result()>;
    using Setter = std::function<Result(const QVariant&)>;
    using Method = std::function<Result(const QVariantList&)>;

    ScriptedObject(QString name, std::shared_ptr<CallLog> log);

    const QString& name() const { return name_; }

    // A plain property: reads give the stored value, writes replace it.
    ScriptedObject& property(const QString& member, QVariant value);
    ScriptedObject& getter(const QString& member, Getter fn);
    ScriptedObject& setter(const QString& member, Setter fn);
    ScriptedObject& method(const QString& member, Method fn);
    // Every access to the member fails with this error.
    ScriptedObject& failing(const QString& member, long number, const QString& description);

    QVariant stored(const QString& member) const { return values_.value(member); }

    Result get(const QString& member) override;
    Result put(const QString& member, const QVariant& value) override;
    Result call(const QString& member, const QVariantList& args = {}) override;

private:
    QString name_;
    std::shared_ptr<CallLog> log_;
    QHash<QString, QVariant> values_;
    QHash<QString, Getter> getters_;
    QHash<QString, Setter> setters_;
    QHash<QString, Method> methods_;
    QHash<QString, Result> failures_;
};

using ScriptedRef = std::shared_ptr<ScriptedObject>;

inline ScriptedRef makeObject(const QString& name, const std::shared_ptr<CallLog>& log)
{
    return std::make_shared<ScriptedObject>(name, log);
}

// Wraps an object so that it can be a value of a property or a call result.
inline QVariant objectValue(const ObjectRef& object)
{
    return QVariant::fromValue(object);
}
QVariant objectList(const QList<ObjectRef>& objects);

Result unknownMember(const QString& member);

// A connector whose attach and create answers are scripted per class identifier;
// identifiers without an answer fail.
class ScriptedConnector : public automation::Connector {
public:
    explicit ScriptedConnector(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
    void onAttach(const QString& classId, std::function<Result()> answer) { attach_[classId] = std::move(answer); }
    void onCreate(const QString& classId, std::function<Result()> answer) { create_[classId] = std::move(answer); }
    Result attach(const QString& classId) override;
    Result create(const QString& classId) override;

private:
    std::shared_ptr<CallLog> log_;
    QHash<QString, std::function<Result()>> attach_;
    QHash<QString, std::function<Result()>> create_;
};

} // namespace tessaro::testing
