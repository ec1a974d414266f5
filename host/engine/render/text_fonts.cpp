#include "render/text_fonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>

namespace cadhost::render {

namespace {

constexpr double kReferencePixels = 100.0;

struct Substitute {
    const char* stem;   // file name without suffix, lower case
    const char* family; // the face, or its metric-compatible stand-in
    bool bold;
    bool italic;
};

// Faces drawings often name and the stand-ins with the same metrics.
const Substitute kSubstitutes[] = {
    {"arial", "Liberation Sans", false, false},       {"arialbd", "Liberation Sans", true, false},
    {"ariali", "Liberation Sans", false, true},       {"arialbi", "Liberation Sans", true, true},
    {"arialn", "Liberation Sans Narrow", false, false}, {"times", "Liberation Serif", false, false},
    {"timesbd", "Liberation Serif", true, false},     {"timesi", "Liberation Serif", false, true},
    {"cour", "Liberation Mono", false, false},        {"courbd", "Liberation Mono", true, false},
    {"verdana", "DejaVu Sans", false, false},         {"tahoma", "DejaVu Sans", false, false},
    {"calibri", "Carlito", false, false},             {"cambria", "Caladea", false, false},
};

const char* const kFallback = "DejaVu Sans";

QString firstAvailable(const QStringList& families, const QStringList& wanted)
{
    for (const QString& w : wanted) {
        for (const QString& f : families) {
            if (f.compare(w, Qt::CaseInsensitive) == 0)
                return f;
        }
    }
    return {};
}

} // namespace

QFont TextFonts::fontAtReference(const FontChoice& font) const
{
    QFont f(font.family);
    f.setPixelSize(int(kReferencePixels));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setKerning(true);
    return f;
}

FontChoice TextFonts::fontFor(const engine::TextStyle* style)
{
    const QString file = style ? style->fontFile.trimmed().toLower() : QString();
    auto it = byFile_.constFind(file);
    if (it != byFile_.constEnd())
        return it.value();
    if (families_.isEmpty())
        families_ = QFontDatabase::families();

    const QString stem = QFileInfo(file).completeBaseName();
    FontChoice choice;
    // The face itself when the machine has it, by file stem or family name.
    QString exact = firstAvailable(families_, {stem});
    for (const Substitute& s : kSubstitutes) {
        if (stem == QLatin1String(s.stem)) {
            choice.bold = s.bold;
            choice.italic = s.italic;
            if (exact.isEmpty())
                exact = firstAvailable(families_, {QString::fromLatin1(s.family)});
            break;
        }
    }
    choice.family = exact.isEmpty() ? firstAvailable(families_, {QString::fromLatin1(kFallback)}) : exact;
    if (choice.family.isEmpty())
        choice.family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    byFile_.insert(file, choice);
    return choice;
}

const QFontMetricsF& TextFonts::metrics(const FontChoice& font)
{
    const QString key = font.family + QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-');
    auto it = metrics_.find(key);
    if (it == metrics_.end())
        it = metrics_.insert(key, QFontMetricsF(fontAtReference(font)));
    return it.value();
}

double TextFonts::emPerCapHeight(const FontChoice& font)
{
    const QString key = font.family + QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-');
    auto it = emPerCap_.constFind(key);
    if (it != emPerCap_.constEnd())
        return it.value();
    const double cap = metrics(font).capHeight();
    const double ratio = cap > 0 ? kReferencePixels / cap : 1.4;
    emPerCap_.insert(key, ratio);
    return ratio;
}

double TextFonts::textWidth(const QString& text, const FontChoice& font, double height, double widthFactor)
{
    const double advance = metrics(font).horizontalAdvance(text);
    return advance / kReferencePixels * emPerCapHeight(font) * height * widthFactor;
}

QString plainText(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('%') && i + 2 < value.size() && value[i + 1] == QLatin1Char('%')) {
            const QChar code = value[i + 2].toLower();
            if (code == QLatin1Char('d')) { out += QChar(0x00B0); i += 2; continue; }
            if (code == QLatin1Char('p')) { out += QChar(0x00B1); i += 2; continue; }
            if (code == QLatin1Char('c')) { out += QChar(0x2300); i += 2; continue; }
            if (code == QLatin1Char('%')) { out += QLatin1Char('%'); i += 2; continue; }
            if (code == QLatin1Char('o') || code == QLatin1Char('u')) { i += 2; continue; }
            if (code.isDigit()) {
                qsizetype end = i + 2;
                while (end < value.size() && end < i + 5 && value[end].isDigit())
                    ++end;
                out += QChar(value.mid(i + 2, end - i - 2).toInt());
                i = end - 1;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

QStringList plainParagraphs(const QString& value)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('}'))
            continue;
        if (c == QLatin1Char('\n')) {
            lines << line;
            line.clear();
            continue;
        }
        if (c != QLatin1Char('\\') || i + 1 >= value.size()) {
            line += c;
            continue;
        }
        const QChar code = value[++i];
        switch (code.unicode()) {
        case 'P':
            lines << line;
            line.clear();
            break;
        case '~':
            line += QChar(0x00A0);
            break;
        case '\\': case '{': case '}':
            line += code;
            break;
        case 'S': {
            // Stacked fractions "\S1/2;" print as "1/2".
            const qsizetype end = value.indexOf(QLatin1Char(';'), i);
            const QString stacked = value.mid(i + 1, (end < 0 ? value.size() : end) - i - 1);
            line += QString(stacked).replace(QLatin1Char('^'), QLatin1Char('/')).replace(QLatin1Char('#'), QLatin1Char('/'));
            i = end < 0 ? value.size() : end;
            break;
        }
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
            break; // underline, overline, strike-through switches
        case 'U':
            // \U+XXXX: a character by code point.
            if (i + 5 < value.size() + 1 && value.mid(i + 1, 1) == QLatin1String("+")) {
                bool ok = false;
                const uint cp = value.mid(i + 2, 4).toUInt(&ok, 16);
                if (ok) {
                    line += QChar(char16_t(cp));
                    i += 5;
                    break;
                }
            }
            line += code;
            break;
        default: {
            // Codes with a value up to ';' (\f font, \H height, \C colour, \A alignment ...).
            const qsizetype end = value.indexOf(QLatin1Char(';'), i);
            if (QStringLiteral("fFHhCcTtQqWwAap").contains(code) && end >= 0)
                i = end;
            else
                line += code;
            break;
        }
        }
    }
    lines << line;
    for (QString& l : lines)
        l = plainText(l);
    return lines;
}

} // namespace cadhost::render
