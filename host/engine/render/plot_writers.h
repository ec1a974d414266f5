#pragma once
// Output backends: each writes one plot page to a device (a file being made,
// or a printer). They return an empty text on success, otherwise the reason.

#include "render/plot_page.h"

#include <QIODevice>
#include <QString>

namespace cadhost::render {

// Vector PDF, one page of the sheet's size.
QString writePdf(const PlotPage& page, QIODevice& out, const QString& title);

// Raster image at the page's resolution; format "png" or "jpg". Sheets that
// would exceed about 100 megapixels are rasterised at a lower resolution.
QString writeRaster(const PlotPage& page, QIODevice& out, const char* format);

// HP-GL/2 commands for a pen plotter (plotter units of 0.025 mm, origin at
// the lower left of the sheet).
QString writeHpgl(const PlotPage& page, QIODevice& out);

// Design web format: the classic single-stream form, a header followed by
// drawing operations in hundredths of a millimetre.
QString writeDwf(const PlotPage& page, QIODevice& out, const QString& title);

// Sends the page to a printer of the print system.
QString printPage(const PlotPage& page, const QString& printerName, int copies, const QString& jobName);

} // namespace cadhost::render
