#pragma once
// The published shape of the automation bus, shared by the program and the CAD
// host: the service name of each class identifier, the one interface every
// object carries, the application object's path, and how failures are named.

#include <QString>

#include <optional>

namespace tessaro::automation::bus {

inline const QString kInterface = QStringLiteral("org.tessaro.Automation.Dispatch");
inline const QString kApplicationPath = QStringLiteral("/Application");
inline const QString kServicePrefix = QStringLiteral("org.tessaro.Automation.");
inline const QString kErrorPrefix = QStringLiteral("org.tessaro.Automation.Error.E");

// A class identifier is made of dot-separated words of letters, digits and
// underscores, the first word starting with a letter or underscore
// ("AutoCAD.Application.17").
bool isValidClassId(const QString& classId);

// "AutoCAD.Application.17" -> "org.tessaro.Automation.AutoCAD_Application_17";
// empty for an identifier that is not valid.
QString serviceNameFor(const QString& classId);

// The identifier without its trailing version numbers: "AutoCAD.Application.16.2"
// -> "AutoCAD.Application". An identifier without a version is returned as it is.
QString versionIndependentId(const QString& classId);

// D-Bus error name of a failure number, and the number back from such a name.
QString errorNameFor(long number);
std::optional<long> errorNumberOf(const QString& errorName);

// True for the errors the bus reports when the called program has gone:
// nobody owns the name, the program left without replying, or the bus
// connection itself is gone.
bool meansServerGone(const QString& errorName);

} // namespace tessaro::automation::bus
