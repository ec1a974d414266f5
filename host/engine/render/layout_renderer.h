#pragma once
// The renderer frontend: walks a layout of a drawing (model space, or a paper
// space with the model space its viewports show) and turns every visible
// entity into primitives on one sheet of paper.

#include "model/drawing.h"
#include "plotcfg/plot_style_table.h"
#include "render/page_placement.h"
#include "render/plot_page.h"

#include <QRectF>

namespace cadhost::render {

struct RenderOptions {
    Placement placement;
    // What part of the layout to plot. Display and View plot the extents.
    engine::PlotSettings::PlotType area = engine::PlotSettings::PlotType::Extents;
    QRectF window;                                   // drawing units, for PlotType::Window
    const plotcfg::PlotStyleTable* styles = nullptr; // null: objects' own colours and widths
    double dpi = 300.0;                              // finest detail the device shows
};

PlotPage renderLayout(const engine::Drawing& drawing, const engine::Layout& layout, const RenderOptions& options);

// The area of the layout the options select, in drawing units (model space
// units, or paper space units for a sheet). Empty when there is nothing.
QRectF plotArea(const engine::Drawing& drawing, const engine::Layout& layout, const RenderOptions& options);

} // namespace cadhost::render
