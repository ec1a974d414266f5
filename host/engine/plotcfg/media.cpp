#include "plotcfg/media.h"

#include <QStringList>

namespace cadhost::plotcfg {

namespace {

constexpr double kMmPerInch = 25.4;

QString unitWord(MediaUnit unit)
{
    switch (unit) {
    case MediaUnit::Millimeters:
        return QStringLiteral("MM");
    case MediaUnit::Inches:
        return QStringLiteral("Inches");
    case MediaUnit::Pixels:
        return QStringLiteral("Pixels");
    }
    return {};
}

QString number(double v)
{
    return QString::number(v, 'f', 2);
}

double toMm(double v, MediaUnit unit, double dpi)
{
    switch (unit) {
    case MediaUnit::Millimeters:
        return v;
    case MediaUnit::Inches:
        return v * kMmPerInch;
    case MediaUnit::Pixels:
        return v * kMmPerInch / dpi;
    }
    return v;
}

struct NamedSize {
    const char* stem;
    double width;
    double height;
};

// Both orientations of each sheet, landscape first.
void addBothWays(QList<Media>& out, const QString& prefix, const NamedSize& s, MediaUnit unit, double border)
{
    const QMarginsF m(border, border, border, border);
    const QString stem = prefix + QString::fromLatin1(s.stem);
    out.push_back(makeMedia(stem, QSizeF(s.height, s.width), unit, m));
    out.push_back(makeMedia(stem, QSizeF(s.width, s.height), unit, m));
}

const NamedSize kIso[] = {
    {"A0", 841, 1189}, {"A1", 594, 841}, {"A2", 420, 594}, {"A3", 297, 420}, {"A4", 210, 297},
};
const NamedSize kAnsi[] = {
    {"A", 8.5, 11}, {"B", 11, 17}, {"C", 17, 22}, {"D", 22, 34}, {"E", 34, 44},
};
const NamedSize kArch[] = {
    {"A", 9, 12}, {"B", 12, 18}, {"C", 18, 24}, {"D", 24, 36}, {"E", 36, 48}, {"E1", 30, 42},
};
const NamedSize kRaster[] = {
    {"VGA", 640, 480},        {"SVGA", 800, 600},          {"XGA", 1024, 768},
    {"SXGA", 1280, 1024},     {"UXGA", 1600, 1200},        {"Full_HD", 1920, 1080},
    {"WUXGA", 1920, 1200},    {"QXGA", 2048, 1536},        {"UHD", 3840, 2160},
};

} // namespace

QSizeF Media::sizeMm(double dpi) const
{
    return QSizeF(toMm(size.width(), unit, dpi), toMm(size.height(), unit, dpi));
}

QMarginsF Media::marginsMm(double dpi) const
{
    return QMarginsF(toMm(margins.left(), unit, dpi), toMm(margins.top(), unit, dpi),
                     toMm(margins.right(), unit, dpi), toMm(margins.bottom(), unit, dpi));
}

QString canonicalMediaName(const QString& stem, QSizeF size, MediaUnit unit)
{
    return QStringLiteral("%1_(%2_x_%3_%4)")
        .arg(stem, number(size.width()), number(size.height()), unitWord(unit));
}

QString localeMediaName(const QString& stem, QSizeF size, MediaUnit unit)
{
    QString words = stem;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    return QStringLiteral("%1 (%2 x %3 %4)").arg(words, number(size.width()), number(size.height()), unitWord(unit));
}

Media makeMedia(const QString& stem, QSizeF size, MediaUnit unit, QMarginsF margins)
{
    Media m;
    m.canonicalName = canonicalMediaName(stem, size, unit);
    m.localeName = localeMediaName(stem, size, unit);
    m.size = size;
    m.unit = unit;
    m.margins = margins;
    return m;
}

QStringList mediaGroupNames()
{
    return {QStringLiteral("iso-full-bleed"), QStringLiteral("iso"),  QStringLiteral("ansi-full-bleed"),
            QStringLiteral("ansi"),           QStringLiteral("arch"), QStringLiteral("raster")};
}

QList<Media> mediaGroup(const QString& group)
{
    QList<Media> out;
    if (group == QLatin1String("iso-full-bleed")) {
        for (const NamedSize& s : kIso)
            addBothWays(out, QStringLiteral("ISO_full_bleed_"), s, MediaUnit::Millimeters, 0.0);
    } else if (group == QLatin1String("iso")) {
        for (const NamedSize& s : kIso)
            addBothWays(out, QStringLiteral("ISO_"), s, MediaUnit::Millimeters, 5.0);
    } else if (group == QLatin1String("ansi-full-bleed")) {
        for (const NamedSize& s : kAnsi)
            addBothWays(out, QStringLiteral("ANSI_full_bleed_"), s, MediaUnit::Inches, 0.0);
    } else if (group == QLatin1String("ansi")) {
        for (const NamedSize& s : kAnsi)
            addBothWays(out, QStringLiteral("ANSI_"), s, MediaUnit::Inches, 0.25);
    } else if (group == QLatin1String("arch")) {
        for (const NamedSize& s : kArch)
            addBothWays(out, QStringLiteral("ARCH_"), s, MediaUnit::Inches, 0.25);
    } else if (group == QLatin1String("raster")) {
        for (const NamedSize& s : kRaster)
            out.push_back(makeMedia(QString::fromLatin1(s.stem), QSizeF(s.width, s.height), MediaUnit::Pixels));
    }
    return out;
}

} // namespace cadhost::plotcfg
