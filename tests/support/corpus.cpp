#include "support/corpus.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace tessaro::testing {

QString corpusDir()
{
    QString dir = qEnvironmentVariable("TESSARO_CORPUS", QStringLiteral(TESSARO_CORPUS_DIR));
    return QFileInfo(dir).isDir() ? QDir(dir).absolutePath() : QString();
}

QStringList corpusFiles(const QStringList& suffixes)
{
    QStringList out;
    const QString root = corpusDir();
    if (root.isEmpty())
        return out;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        for (const QString& suffix : suffixes)
            if (path.toLower().endsWith(suffix)) {
                out.push_back(path);
                break;
            }
    }
    out.sort();
    return out;
}

} // namespace tessaro::testing
