#pragma once
// Plotting the active drawing: its active layout, or each of its paper-space
// layouts, with the plot options of the main window.

#include "plot/job_context.h"
#include "xref/xref_repair.h"

#include <optional>

namespace tessaro::plot {

class Plotter {
public:
    Plotter(JobContext& context, xref::XrefRepair& repair);

    // Configures and plots the active layout; output files are named after
    // the job's current drawing path.
    void PlotActiveLayout();
    // Number of layouts of the active drawing minus one (so above 0 when it
    // has paper-space layouts); nothing when a stop was requested meanwhile.
    std::optional<qint32> GetLayouts();
    // Makes each paper-space layout active in turn and plots it.
    void SetLayoutsToPlot();

private:
    bool activeDocumentIsCurrent(const automation::ObjectRef& doc) const;
    void choosePaper(const automation::ObjectRef& layout);
    void chooseStyleSheet(const automation::ObjectRef& layout, const QString& colourSuffix);

    JobContext& context_;
    xref::XrefRepair& repair_;
};

} // namespace tessaro::plot
