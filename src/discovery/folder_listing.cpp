#include "discovery/folder_listing.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace tessaro::discovery {

namespace {

enum class EntryKind { File, Folder, LinkedFolder, Other };

EntryKind kindOf(const struct stat& status, bool linked)
{
    if (S_ISREG(status.st_mode))
        return EntryKind::File;
    if (S_ISDIR(status.st_mode))
        return linked ? EntryKind::LinkedFolder : EntryKind::Folder;
    return EntryKind::Other;
}

// The directory entry's own type saves a status call for plain files and
// folders; links and file systems that give no type need one or two.
EntryKind entryKind(int folder, const dirent* entry)
{
    switch (entry->d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Other;
    }
    struct stat status {};
    if (fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Other;
    if (!S_ISLNK(status.st_mode))
        return kindOf(status, false);
    if (fstatat(folder, entry->d_name, &status, 0) != 0)
        return EntryKind::Other;
    return kindOf(status, true);
}

} // namespace

FolderListing listFolder(const QString& folder, bool withSubFolders,
                         const std::function<bool(const QString&)>& keepFile)
{
    FolderListing listing;
    DIR* directory = opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return listing;
    const int descriptor = dirfd(directory);
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.')
            continue;
        const EntryKind kind = entryKind(descriptor, entry);
        if (kind == EntryKind::Folder && withSubFolders) {
            listing.subFolders.push_back(QFile::decodeName(entry->d_name));
        } else if (kind == EntryKind::File) {
            QString name = QFile::decodeName(entry->d_name);
            if (keepFile(name))
                listing.files.push_back(std::move(name));
        }
    }
    closedir(directory);
    return listing;
}

} // namespace tessaro::discovery
