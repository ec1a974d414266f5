#pragma once
// What the renderer frontend hands to the output backends: one sheet of paper
// and the primitives on it. Coordinates are millimetres on the sheet, origin at
// its top left corner, y growing downwards. Backends know nothing of drawings.

#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace cadhost::render {

struct Stroke {
    QPolygonF points;
    bool closed = false;
    QRgb color = 0xFF000000;
    double widthMm = 0.0; // 0: the thinnest line the device draws
};

// Filled area; rings combine with the even-odd rule.
struct Fill {
    QList<QPolygonF> rings;
    QRgb color = 0xFF000000;
};

struct TextRun {
    QString text;
    QPointF baselineStart;  // left end of the baseline
    double heightMm = 2.5;  // cap height as the drawing gives text height
    double rotationDeg = 0; // counter-clockwise on the sheet
    double widthFactor = 1.0;
    double obliqueDeg = 0;
    bool mirrored = false;  // backwards text
    QString fontFamily;
    bool bold = false;
    bool italic = false;
    QRgb color = 0xFF000000;
};

using Primitive = std::variant<Stroke, Fill, TextRun>;

struct PlacedPrimitive {
    Primitive primitive;
    // Region outside of which nothing of the primitive may show (a viewport).
    std::optional<QRectF> clip;
};

struct PlotPage {
    QSizeF paperMm;            // as it leaves the device
    QRectF printableMm;        // the area the device can mark
    double dpi = 150.0;        // resolution of raster devices
    std::vector<PlacedPrimitive> items;

    // Bounding box of every primitive's points (text by its anchor box).
    QRectF contentBounds() const;
};

} // namespace cadhost::render
