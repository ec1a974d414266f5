#pragma once
// Comparison of two drawing databases for the round-trip tests.

#include "model/drawing.h"

#include <QString>

namespace cadhost::engine::testing {

// Empty when the databases hold the same content; otherwise the first difference.
QString firstDifference(const Drawing& a, const Drawing& b);

} // namespace cadhost::engine::testing
