#pragma once
// The rules that turn the user's plot choices into a layout's settings and a
// plot file's name, apart from any host call.

#include "app/message_boxes.h"
#include "cad/plot_options.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tessaro::plot {

// Checks device, paper and plot style table in that order; the first missing
// choice is shown in its message box and the result is false.
bool validatePlotOptions(const cad::PlotOptions& options, MessageBoxes& messages);

// The first canonical media name that equals the paper ignoring case or holds
// it as an exact substring; empty when none does.
QString matchCanonicalMedia(const QStringList& canonicalNames, const QString& paper);

// The plot style table to set on a layout whose current table is `current`:
// a layout with named styles (ending exactly in "stb") gets the chosen table
// with `colourSuffix` turned into its named-style form.
QString styleSheetFor(const QString& current, const QString& chosen, const QString& colourSuffix);

// Which of the two plots a file name is made for; they differ in the
// extension that "eplot" devices write.
enum class PlotScope { ActiveLayout, PaperLayouts };

// The extension (with its dot) a file device writes, or nothing for a device
// that prints on paper.
std::optional<QString> plotFileExtension(const QString& device, PlotScope scope);

// The file the active layout of the drawing at `drawingPath` is plotted to.
QString activeLayoutPlotFile(const QString& drawingPath, const QString& extension);

// The bare file name (no folder) a paper-space layout is plotted to.
QString paperLayoutPlotFile(const QString& documentName, const QString& layoutName, const QString& extension);

} // namespace tessaro::plot
