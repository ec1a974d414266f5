#pragma once
// Filling the device, paper and plot style lists from the host.

#include "cad/cad_connection.h"
#include "cad/option_list.h"

namespace tessaro::cad {

inline const QString kPrinterPlaceholder = QStringLiteral("Select a Printer");
inline const QString kPaperPlaceholder = QStringLiteral("Select a Paper");
inline const QString kPlotStylePlaceholder = QStringLiteral("Select Plot Style Table");
// The shortcuts at the head of the general paper list.
inline const QStringList kPaperShortcuts{QStringLiteral("A0"), QStringLiteral("A1"), QStringLiteral("A3"),
                                         QStringLiteral("A4")};

// Fills the three lists from the model-space layout of the host's active
// drawing (a new drawing is added when none is open). Each list is left as it
// was when the host cannot give its names.
void FillPlotLists(CadConnection& connection, OptionList& printers, OptionList& papers, OptionList& plotStyles);

// Refills the paper list with the localised paper names of every device whose
// name contains the printer name, the last such device winning.
void FillPaperList(CadConnection& connection, OptionList& papers, const QString& printerName);

} // namespace tessaro::cad
