#pragma once
// Draws a plot page with QPainter: the common part of the PDF, raster and
// printer backends.

#include "render/plot_page.h"

#include <QPainter>

namespace cadhost::render {

// The painter's device coordinates have pixelsPerMm device units per
// millimetre and their origin at the sheet's top left corner.
void paintPage(const PlotPage& page, QPainter& painter, double pixelsPerMm);

} // namespace cadhost::render
