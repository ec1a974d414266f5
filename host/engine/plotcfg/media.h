#pragma once
// Papers a plot device offers: their canonical names (the names plot settings
// store, such as ISO_A1_(841.00_x_594.00_MM)), the names shown to people
// ("ISO A1 (841.00 x 594.00 MM)"), their sizes and printable areas.

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

namespace cadhost::plotcfg {

enum class MediaUnit { Millimeters, Inches, Pixels };

struct Media {
    QString canonicalName;
    QString localeName;
    // Size in the media's own unit, width first as the name states it.
    QSizeF size;
    MediaUnit unit = MediaUnit::Millimeters;
    // Unprintable border in the media's own unit (left, top, right, bottom).
    QMarginsF margins;

    // Size and margins in millimetres; pixel media are converted at dpi.
    QSizeF sizeMm(double dpi) const;
    QMarginsF marginsMm(double dpi) const;
};

// "ISO_A1" + 841 x 594 mm -> "ISO_A1_(841.00_x_594.00_MM)" and
// "ISO A1 (841.00 x 594.00 MM)".
QString canonicalMediaName(const QString& stem, QSizeF size, MediaUnit unit);
QString localeMediaName(const QString& stem, QSizeF size, MediaUnit unit);
Media makeMedia(const QString& stem, QSizeF size, MediaUnit unit, QMarginsF margins = {});

// Catalogue groups that a device configuration can name.
//   "iso-full-bleed": ISO A0..A4 without unprintable border, both orientations
//   "iso": ISO A0..A4 with a small border, both orientations
//   "ansi-full-bleed", "ansi": ANSI A..E
//   "arch": ARCH A..E1
//   "raster": screen sizes in pixels
// Returns an empty list for an unknown group.
QList<Media> mediaGroup(const QString& group);
QStringList mediaGroupNames();

} // namespace cadhost::plotcfg
