#pragma once
// The three print commands of the main window: print every listed drawing
// (button and pop-up menu) and print the selected drawings. Each opens a
// drawing read-only, plots it, closes it, and reports at the end which
// drawings were printed and which could not be.

#include "plot/batch_job_steps.h"
#include "plot/drawing_documents.h"
#include "plot/job_context.h"
#include "plot/plotter.h"

namespace tessaro::plot {

class PrintJobs {
public:
    PrintJobs(JobContext& context, DrawingDocuments& documents, Plotter& plotter);

    // "Print All &Drawing" button.
    void Command2_Click();
    // "&Print All Drawings" of the drawing list's pop-up menu.
    void mnuAllPrint_Click();
    // "Print &Selected Drawings" of the same menu.
    void mnuPrintMultiple_Click();

private:
    enum class Command { AllButton, AllMenu, Selected };
    void run(Command command);
    // Opens, plots and closes one drawing, adding it to one of the lists.
    DrawingOutcome printDrawing(Command command, const QString& path, QStringList& printed, QStringList& failed);

    JobContext& context_;
    DrawingDocuments& documents_;
    Plotter& plotter_;
};

} // namespace tessaro::plot
