#pragma once
// Opening, activating and closing drawings in the host. A document belongs to
// a drawing path when the path holds the document's name (exact case).

#include "plot/job_context.h"
#include "xref/xref_repair.h"

namespace tessaro::plot {

class DrawingDocuments {
public:
    DrawingDocuments(JobContext& context, xref::XrefRepair& repair);

    // Opens the drawing, first closing (without saving) an active document
    // with unsaved changes and one that already holds this drawing. True when
    // the host opened the file.
    bool OpenDrawing(const QString& path, bool readOnly);
    // Finds the open document of the path, repairs its references, zooms,
    // regenerates and, when asked, activates it.
    bool ActivateDrawing(const QString& path, bool activate);
    // Closes the active document without saving; never connects.
    void CloseActiveDrawing();

private:
    JobContext& context_;
    xref::XrefRepair& repair_;
};

// True when the document name identifies the drawing at the path.
bool documentBelongsTo(const QString& documentName, const QString& path);

// True when a drawing file exists at the path.
bool drawingFileExists(const QString& path);

} // namespace tessaro::plot
