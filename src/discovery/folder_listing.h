#pragma once
// One read of a folder: its visible files and its visible sub-folders, in the
// order the file system gives them.

#include <QStringList>

#include <functional>

namespace tessaro::discovery {

struct FolderListing {
    QStringList files;      // regular files, and links to regular files
    QStringList subFolders; // real folders; linked folders are left out
};

// Names starting with "." are hidden and left out, as are devices, pipes,
// sockets and links that lead nowhere. A folder that cannot be read lists
// nothing. Files are kept when keepFile accepts their name; sub-folders only
// when withSubFolders is set.
FolderListing listFolder(const QString& folder, bool withSubFolders,
                         const std::function<bool(const QString&)>& keepFile);

} // namespace tessaro::discovery
