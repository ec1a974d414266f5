#include "xref/file_tree.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro::xref {

bool LocalFileTree::fileExists(const QString& path) const
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::optional<QList<FolderEntry>> LocalFileTree::entries(const QString& folder) const
{
    const QDir dir(folder);
    if (!dir.isReadable())
        return std::nullopt;
    QList<FolderEntry> out;
    const QFileInfoList infos = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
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
