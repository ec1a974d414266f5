#pragma once
// The plot style tables the host ships, built here and written at build time
// by tools/make_plot_styles.

#include "plotcfg/plot_style_table.h"

#include <QList>
#include <QString>

namespace cadhost::plotcfg {

struct NamedTable {
    QString fileName;
    PlotStyleTable table;
};

// monochrome.ctb/.stb (everything in black), grayscale.ctb/.stb (colours as
// grey levels), default.ctb/.stb (objects' own colours and widths).
QList<NamedTable> standardPlotStyleTables();

} // namespace cadhost::plotcfg
