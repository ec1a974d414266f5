#pragma once
// The control points of a cubic spline drawn through fit points, as a CAD
// application derives them when the file keeps only the fit points.

#include "model/entities.h"

namespace cadhost::engine {

// Gives a cubic spline that has fit points but no control points the knots
// and control points of the curve through its fit points: knots spaced by
// the chords between the points, and at each end the tangent given there
// (taken as the curve's derivative along those knots) or, without one, no
// bending. Returns false, leaving the spline as it is, when there is nothing
// to derive or the points do not make a curve (non-finite or all alike).
bool deriveControlPoints(Spline& spline);

} // namespace cadhost::engine
