#include "discovery/row_texts.h"

namespace tessaro::discovery {

namespace {

// The locale's long time format without its time-zone part: the list shows
// the wall-clock time of the file only.
QString longTimeWithoutZone(const QLocale& locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('t'))
            continue;
        out.append(c);
    }
    return out.trimmed();
}

} // namespace

QString sizeText(qint64 bytes, const QLocale& locale)
{
    // Tenths of a kilobyte, rounded half to even, in whole numbers so that
    // no binary fraction gets in the way.
    const qint64 scaled = bytes / 1024 * 10;
    const qint64 rest = bytes % 1024 * 10;
    qint64 tenths = scaled + rest / 1024;
    const qint64 remainder = rest % 1024;
    if (remainder * 2 > 1024 || (remainder * 2 == 1024 && tenths % 2 == 1))
        ++tenths;
    QString text = QString::number(tenths / 10);
    if (tenths % 10 != 0)
        text += locale.decimalPoint() + QString::number(tenths % 10);
    return text + QStringLiteral(" KB");
}

QString dateText(const QDateTime& time, const QLocale& locale)
{
    return DateTextFormatter(locale).text(time);
}

DateTextFormatter::DateTextFormatter(const QLocale& locale)
    : locale_(locale), dateFormat_(locale.dateFormat(QLocale::ShortFormat)),
      timeFormat_(longTimeWithoutZone(locale))
{
}

QString DateTextFormatter::text(const QDateTime& time)
{
    const QDate date = time.date();
    if (date != lastDate_ || lastDateText_.isEmpty()) {
        lastDate_ = date;
        lastDateText_ = locale_.toString(date, dateFormat_);
    }
    const QTime clock = time.time();
    if (clock.hour() == 0 && clock.minute() == 0 && clock.second() == 0)
        return lastDateText_;
    return lastDateText_ + QLatin1Char(' ') + locale_.toString(clock, timeFormat_);
}

} // namespace tessaro::discovery
