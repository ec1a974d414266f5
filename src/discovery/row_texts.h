#pragma once
// The size and date texts of the drawing list, in the user's locale.

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tessaro::discovery {

// Size in kilobytes to one decimal (a tie goes to the even digit), shortest
// form, the locale's decimal point, no grouping, then " KB": 1536 -> "1.5 KB".
QString sizeText(qint64 bytes, const QLocale& locale = QLocale());

// The locale's short date, a blank and its long time; only the date when the
// time is exactly midnight.
QString dateText(const QDateTime& time, const QLocale& locale = QLocale());

// The same date texts for many files: the locale's formats are looked up once
// and the text of the last date is reused.
class DateTextFormatter {
public:
    explicit DateTextFormatter(const QLocale& locale = QLocale());
    QString text(const QDateTime& time);

private:
    QLocale locale_;
    QString dateFormat_;
    QString timeFormat_;
    QDate lastDate_;
    QString lastDateText_;
};

} // namespace tessaro::discovery
