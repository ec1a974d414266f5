#pragma once
// The printers the print system (CUPS, through Qt Print Support) reports, as
// plot devices with the paper sizes each printer supports.

#include "plotcfg/plot_device.h"

#include <QList>
#include <QPageSize>

namespace cadhost::plotcfg {

QList<PlotDevice> systemPrinters();

// The paper a printer reports, named like the host's other papers.
Media mediaFromPageSize(const QPageSize& size);

} // namespace cadhost::plotcfg
