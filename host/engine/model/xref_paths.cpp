#include "model/xref_paths.h"

#include <QDir>
#include <QFileInfo>

namespace cadhost::engine {

namespace {

bool hasDriveLetter(const QString& path)
{
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter();
}

QString existingFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

} // namespace

QString xrefFileName(const QString& savedPath)
{
    const qsizetype cut = std::max(savedPath.lastIndexOf(QLatin1Char('\\')), savedPath.lastIndexOf(QLatin1Char('/')));
    return savedPath.mid(cut + 1);
}

QString resolveXrefFile(const QString& savedPath, const QString& hostFolder)
{
    const QString path = QString(savedPath).replace(QLatin1Char('\\'), QLatin1Char('/')).trimmed();
    if (path.isEmpty())
        return {};
    if (!hasDriveLetter(path)) {
        const bool absolute = path.startsWith(QLatin1Char('/'));
        if (absolute || !hostFolder.isEmpty()) {
            const QString candidate = absolute ? path : QDir(hostFolder).filePath(path);
            const QString found = existingFile(QDir::cleanPath(candidate));
            if (!found.isEmpty())
                return found;
        }
    }
    const QString name = xrefFileName(path);
    if (name.isEmpty() || hostFolder.isEmpty())
        return {};
    return existingFile(QDir(hostFolder).filePath(name));
}

} // namespace cadhost::engine
