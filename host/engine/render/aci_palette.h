#pragma once
// The standard 256-entry colour index palette of drawings.

#include <QRgb>

namespace cadhost::render {

// Colour of index 1..255; index 7 is black-or-white and given here as black
// (paper is white). Indices out of range give black.
QRgb aciColor(int index);

} // namespace cadhost::render
