#pragma once
// An object of an automation server on the session bus, reached by its
// server's bus name and its object path. Every call blocks until the server
// answers, however long that takes.

#include "automation/dispatch.h"

#include <QDBusConnection>

namespace tessaro::automation {

// What a call on an object of a vanished server reports.
inline const QString kServerGoneDescription =
    QStringLiteral("The automation server does not exist or has stopped running");

class DBusObject : public Dispatch {
public:
    DBusObject(QDBusConnection connection, QString service, QString path);

    const QString& service() const { return service_; }
    const QString& path() const { return path_; }

    Result get(const QString& member) override;
    Result put(const QString& member, const QVariant& value) override;
    Result call(const QString& member, const QVariantList& args = {}) override;

private:
    Result send(const QString& method, const QVariantList& arguments, bool expectValue);

    QDBusConnection connection_;
    QString service_;
    QString path_;
};

// The result of a failed bus call, from the error's D-Bus name and message.
Result errorResult(const QString& errorName, const QString& message);

} // namespace tessaro::automation
