#pragma once
// Plots a layout with its plot settings on a plot device: to a file (written
// beside and renamed, so that a failed plot leaves no partial file) or to a
// printer.

#include "model/drawing.h"
#include "plotcfg/plot_device.h"
#include "plotcfg/plot_style_table.h"
#include "render/layout_renderer.h"

#include <QString>

namespace cadhost::render {

// The paper the layout's settings name on the device, or the device's default.
const plotcfg::Media& layoutMedia(const engine::PlotSettings& settings, const plotcfg::PlotDevice& device);

// Render options from a layout's plot settings on a device.
RenderOptions renderOptionsFor(const engine::PlotSettings& settings, const plotcfg::PlotDevice& device,
                               const plotcfg::PlotStyleTable* styles);

// Millimetres per drawing unit of a standard scale value (1 = 1/128" = 1'
// ... 16 = 1:1 ... 32 = 1000:1); none for 0 (scale to fit) and unknown values.
std::optional<double> standardScaleFactor(int standardScale);

// Writes the page in the device's format. Empty on success, else the reason.
QString writePlotFile(const PlotPage& page, const plotcfg::PlotDevice& device, const QString& path,
                      const QString& title);

} // namespace cadhost::render
