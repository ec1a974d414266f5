#pragma once
// Cuts a line into the dashes, gaps and dots of a linetype pattern.

#include "model/tables.h"

#include <QList>
#include <QPolygonF>

namespace cadhost::render {

// The pattern runs on along the whole polyline (across its vertices); its
// lengths are multiplied by scale. A pattern so fine that the line would break
// into more than a hundred thousand pieces is drawn as a continuous line.
// Dots come out as a piece of two equal points.
QList<QPolygonF> dashPolyline(const QPolygonF& points, const engine::Linetype& linetype, double scale);

} // namespace cadhost::render
