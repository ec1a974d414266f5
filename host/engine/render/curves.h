#pragma once
// Curves turned into point lists fine enough that no chord strays more than a
// tolerance from the true curve. Tolerances are in the curve's own units.

#include "model/entities.h"

#include <QPointF>
#include <QPolygonF>

namespace cadhost::render {

// Arc of a circle, counter-clockwise from startAngle to endAngle (radians);
// equal angles or a span of 2*pi or more give the whole circle.
QPolygonF arcPoints(QPointF center, double radius, double startAngle, double endAngle, double tolerance);

// Elliptical arc between two parameters (radians), from the major axis
// towards the minor axis.
QPolygonF ellipsePoints(QPointF center, QPointF majorAxis, QPointF minorAxis, double startParam, double endParam,
                        double tolerance);

// The points after `from` up to and including `to` of a polyline segment with
// a bulge (0 is straight).
QPolygonF bulgePoints(QPointF from, QPointF to, double bulge, double tolerance);

// A spline through its control points (B-spline, rational when weighted), or
// through its fit points when it has no control points. 2D (x, y) only.
QPolygonF splinePoints(const engine::Spline& spline, double tolerance);

// Number of chords a curve of this radius and swept angle needs; a
// tolerance of 0 means a two-thousandth of the radius.
int chordCount(double radius, double sweep, double tolerance);

} // namespace cadhost::render
