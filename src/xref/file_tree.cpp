#include "xref/file_tree.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro::xref {

bool LocalFileTree::fileExists(const QString& path) const
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QList<FolderEntry> LocalFileTree::entries(const QString& folder) const
{
    QList<FolderEntry> out;
    const QFileInfoList infos =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& info : infos) {
        if (info.isDir()) {
            if (!info.isSymLink())
                out.push_back({info.fileName(), true});
        } else {
            out.push_back({info.fileName(), false});
        }
    }
    return out;
}

} // namespace tessaro::xref
