#pragma once
// Where a plot file goes. A name without a folder lands in the drawing's
// folder; a plot never goes onto a drawing file.

#include <QString>
#include <QStringList>

namespace cadhost::render {

struct PlotTarget {
    QString path;  // absolute, cleaned; empty when refused
    QString error; // why it was refused
};

// requested: the file name given; drawingFolder: the active drawing's folder
// (empty for a drawing never saved); openDrawings: full paths of the open
// drawings.
PlotTarget resolvePlotTarget(const QString& requested, const QString& drawingFolder, const QStringList& openDrawings);

// Whether the name ends in a drawing file suffix (.dwg, .dxf, .dwt, .dws, any case).
bool isDrawingFileName(const QString& name);

} // namespace cadhost::render
