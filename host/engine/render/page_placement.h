#pragma once
// Where a drawing lands on the sheet: rotation in quarter turns, scale to fit
// or a fixed scale, centred or from a plot origin.

#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>

namespace cadhost::render {

struct Placement {
    QSizeF paperMm;             // the sheet as the device feeds it
    QMarginsF marginsMm;        // unprintable border (left, top, right, bottom)
    int quarterTurns = 0;       // 0..3, counter-clockwise
    bool centered = true;
    QPointF originMm;           // from the lower left of the printable area, when not centred
    // Millimetres on paper per drawing unit; none: scale to fit the printable area.
    std::optional<double> mmPerUnit;
};

// Maps drawing coordinates (y up) of the area to plot onto the sheet
// (millimetres, origin top left, y down).
QTransform placementTransform(const QRectF& area, const Placement& placement);

// The printable area of the sheet in sheet coordinates.
QRectF printableArea(const Placement& placement);

} // namespace cadhost::render
