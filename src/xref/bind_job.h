#pragma once
// The bind job: every selected drawing is opened for writing, its external
// references are bound into it, and it is saved over its own file.

#include "plot/batch_job_steps.h"
#include "plot/drawing_documents.h"
#include "plot/job_context.h"

namespace tessaro::xref {

class BindJob {
public:
    BindJob(plot::JobContext& context, plot::DrawingDocuments& documents);

    // "&Bind External References" of the drawing list's pop-up menu.
    void mnuBindAll_Click();
    // Binds the resolvable references of the active drawing and saves it.
    // True when it was saved and had references, at most half of them
    // unresolved.
    bool BindExternalReferences();

private:
    // Opens, binds, saves and closes one drawing, adding it to one of the lists.
    plot::DrawingOutcome bindDrawing(const QString& path, QStringList& bound, QStringList& failed);

    plot::JobContext& context_;
    plot::DrawingDocuments& documents_;
    // Why the last save failed, as the host put it; empty when it did not.
    QString saveError_;
};

} // namespace tessaro::xref
