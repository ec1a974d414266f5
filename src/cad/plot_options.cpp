#include "cad/plot_options.h"

#include <QLocale>

#include <cmath>

namespace tessaro::cad {

bool isNotChosen(const QString& text)
{
    return text.isEmpty() || text.contains(QStringLiteral("Select"));
}

bool isPrinterNotChosen(const QString& text)
{
    return isNotChosen(text) || text == QStringLiteral("None");
}

bool isCopiesCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QChar(8);
}

std::optional<qint16> copiesFromText(const QString& text)
{
    bool ok = false;
    double number = QLocale().toDouble(text, &ok);
    if (!ok)
        number = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(number) || number <= 0)
        return std::nullopt;
    // nearbyint rounds halves to even under the default rounding mode.
    const double whole = std::nearbyint(number);
    if (whole > 32767)
        return std::nullopt;
    return static_cast<qint16>(whole);
}

} // namespace tessaro::cad
