#pragma once
// The host's application-wide system variables, read and written by name
// (case does not matter) through a document's GetVariable and SetVariable.
// Each is a whole number within a range.

#include <QMap>
#include <QString>
#include <QVariant>

namespace cadhost::server {

class SystemVariables {
public:
    SystemVariables();

    bool has(const QString& name) const;
    // Throw HostError for an unknown name or a value out of range.
    qint64 value(const QString& name) const;
    void setValue(const QString& name, const QVariant& value);

private:
    struct Variable {
        qint64 value;
        qint64 min;
        qint64 max;
    };
    QMap<QString, Variable> variables_;
};

} // namespace cadhost::server
