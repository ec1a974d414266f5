#pragma once
// The two things the reference repair asks of the file system: whether a file
// exists, and what a folder holds. Kept behind an interface so that a search
// that may climb to "/" can be exercised on a tree made up in memory.

#include <QList>
#include <QString>

#include <optional>

namespace tessaro::xref {

struct FolderEntry {
    QString name;
    bool isFolder = false;
};

class FileTree {
public:
    virtual ~FileTree() = default;
    // True when a regular file (or a link to one) exists at the full path.
    virtual bool fileExists(const QString& path) const = 0;
    // The visible entries of a folder in the order the file system returns
    // them, without "." and ".."; nothing when the folder cannot be read.
    virtual std::optional<QList<FolderEntry>> entries(const QString& folder) const = 0;
};

// The real file system. Linked folders are listed as neither files nor
// folders, so a search never runs round a loop of links.
class LocalFileTree : public FileTree {
public:
    bool fileExists(const QString& path) const override;
    std::optional<QList<FolderEntry>> entries(const QString& folder) const override;
};

} // namespace tessaro::xref
