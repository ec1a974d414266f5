#include "server/system_variables.h"

#include "server/automation_object.h"

namespace cadhost::server {

namespace {

HostError unknownVariable(const QString& name)
{
    return HostError(ErrInvalidCall, QStringLiteral("Unknown system variable '%1'").arg(name));
}

} // namespace

SystemVariables::SystemVariables()
{
    // Single-document mode: 0 lets many drawings be open at once.
    variables_.insert(QStringLiteral("SDI"), {0, 0, 1});
    // Whether plots run in the background: 0 never, 1 plotting, 2 publishing, 3 both.
    variables_.insert(QStringLiteral("BACKGROUNDPLOT"), {2, 0, 3});
}

bool SystemVariables::has(const QString& name) const
{
    return variables_.contains(name.toUpper());
}

qint64 SystemVariables::value(const QString& name) const
{
    auto it = variables_.constFind(name.toUpper());
    if (it == variables_.constEnd())
        throw unknownVariable(name);
    return it->value;
}

void SystemVariables::setValue(const QString& name, const QVariant& value)
{
    auto it = variables_.find(name.toUpper());
    if (it == variables_.end())
        throw unknownVariable(name);
    Variable& variable = it.value();
    const qint64 number = toInteger(value);
    if (number < variable.min || number > variable.max)
        throw HostError(ErrRefused, QStringLiteral("%1 is out of range for %2 (%3 to %4)")
                                        .arg(number)
                                        .arg(name.toUpper())
                                        .arg(variable.min)
                                        .arg(variable.max));
    variable.value = number;
}

} // namespace cadhost::server
