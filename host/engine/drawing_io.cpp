#include "drawing_io.h"

#include <QFile>
#include <QFileInfo>

namespace cadhost::engine {

LoadResult loadDrawing(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists())
        return {nullptr, QStringLiteral("Cannot open %1: the file does not exist").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, QStringLiteral("Cannot open %1: %2").arg(path, file.errorString())};
    return {nullptr, QStringLiteral("Cannot open %1: not a drawing file this host can read").arg(path)};
}

QString saveDrawing(const Drawing&, const QString& path)
{
    return QStringLiteral("Cannot save %1: no writer for this drawing's format").arg(path);
}

} // namespace cadhost::engine
