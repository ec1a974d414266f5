#include "render/plot_target.h"

#include <QDir>
#include <QFileInfo>

namespace cadhost::render {

namespace {

QString canonical(const QString& path)
{
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : resolved;
}

} // namespace

bool isDrawingFileName(const QString& name)
{
    for (const char* suffix : {".dwg", ".dxf", ".dwt", ".dws"}) {
        if (name.trimmed().endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

PlotTarget resolvePlotTarget(const QString& requested, const QString& drawingFolder, const QStringList& openDrawings)
{
    PlotTarget target;
    const QString name = requested.trimmed();
    if (name.isEmpty()) {
        target.error = QStringLiteral("No plot file name was given");
        return target;
    }
    if (isDrawingFileName(name)) {
        target.error = QStringLiteral("Will not plot onto the drawing file %1").arg(name);
        return target;
    }
    QString path = name;
    if (QFileInfo(name).isRelative()) {
        if (drawingFolder.isEmpty()) {
            target.error = QStringLiteral("The drawing has no folder yet; give the plot file %1 a full path").arg(name);
            return target;
        }
        path = QDir(drawingFolder).filePath(name);
    }
    path = QDir::cleanPath(path);
    const QString resolved = canonical(path);
    for (const QString& open : openDrawings) {
        if (!open.isEmpty() && canonical(open) == resolved) {
            target.error = QStringLiteral("Will not plot onto the open drawing %1").arg(open);
            return target;
        }
    }
    if (QFileInfo(resolved).isDir()) {
        target.error = QStringLiteral("The plot file %1 is a folder").arg(resolved);
        return target;
    }
    target.path = resolved;
    return target;
}

} // namespace cadhost::render
