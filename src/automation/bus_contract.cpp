#include "automation/bus_contract.h"

#include <QStringList>

namespace tessaro::automation::bus {

namespace {

bool isWordChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool isNumber(const QString& word)
{
    if (word.isEmpty())
        return false;
    for (QChar c : word)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Bus names are limited to 255 characters as a whole.
constexpr qsizetype kMaxServiceName = 255;

} // namespace

bool isValidClassId(const QString& classId)
{
    if (classId.isEmpty() || kServicePrefix.size() + classId.size() > kMaxServiceName)
        return false;
    const QChar first = classId.front();
    if (first >= u'0' && first <= u'9')
        return false;
    for (const QString& word : classId.split(u'.')) {
        if (word.isEmpty())
            return false;
        for (QChar c : word)
            if (!isWordChar(c))
                return false;
    }
    return true;
}

QString serviceNameFor(const QString& classId)
{
    if (!isValidClassId(classId))
        return {};
    QString tail = classId;
    tail.replace(u'.', u'_');
    return kServicePrefix + tail;
}

QString versionIndependentId(const QString& classId)
{
    QStringList words = classId.split(u'.');
    while (words.size() > 1 && isNumber(words.back()))
        words.removeLast();
    return words.join(u'.');
}

QString errorNameFor(long number)
{
    // Names may not contain '-', so a negative number is written with '_'.
    if (number < 0)
        return kErrorPrefix + u'_' + QString::number(-number);
    return kErrorPrefix + QString::number(number);
}

std::optional<long> errorNumberOf(const QString& errorName)
{
    if (!errorName.startsWith(kErrorPrefix))
        return std::nullopt;
    QString digits = errorName.mid(kErrorPrefix.size());
    long sign = 1;
    if (digits.startsWith(u'_')) {
        sign = -1;
        digits.remove(0, 1);
    }
    if (!isNumber(digits))
        return std::nullopt;
    bool ok = false;
    const long number = digits.toLong(&ok);
    if (!ok)
        return std::nullopt;
    return sign * number;
}

bool meansServerGone(const QString& errorName)
{
    static const QStringList gone{
        QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
        QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QStringLiteral("org.freedesktop.DBus.Error.NoReply"),
        QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
        QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
        QStringLiteral("org.freedesktop.DBus.Error.NoNetwork"),
        QStringLiteral("org.freedesktop.DBus.Error.Timeout"),
        QStringLiteral("org.freedesktop.DBus.Error.TimedOut"),
    };
    return gone.contains(errorName);
}

} // namespace tessaro::automation::bus
