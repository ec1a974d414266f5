#pragma once
// The bus names a host owns: one per class identifier it serves, plus the
// version-independent identifier's name for a versioned one.

#include <QDBusConnection>
#include <QStringList>

namespace cadhost::server {

// Class identifiers served when none are given.
QStringList defaultClassIds();

struct ServiceNames {
    QStringList names; // without repeats, in the order of the identifiers
    QString error;     // set when an identifier is not valid
};
ServiceNames serviceNamesFor(const QStringList& classIds);

// Takes every name, without queueing for a name another program owns.
// Returns an empty text on success, otherwise what went wrong.
QString claimServiceNames(QDBusConnection& connection, const QStringList& names);

} // namespace cadhost::server
