#pragma once
// The print and bind commands of the drawing list with the operations they
// share, built once over the main window's job context.

#include "plot/drawing_documents.h"
#include "plot/job_context.h"
#include "plot/plotter.h"
#include "plot/print_jobs.h"
#include "xref/bind_job.h"
#include "xref/file_tree.h"
#include "xref/xref_repair.h"

namespace tessaro::xref {

struct BatchCommands {
    explicit BatchCommands(plot::JobContext& context)
        : repair(context.connection, context.input, context.stop, files), documents(context, repair),
          plotter(context, repair), print(context, documents, plotter), bind(context, documents)
    {
    }

    LocalFileTree files;
    XrefRepair repair;
    plot::DrawingDocuments documents;
    plot::Plotter plotter;
    plot::PrintJobs print;
    BindJob bind;
};

} // namespace tessaro::xref
