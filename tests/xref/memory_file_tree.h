#pragma once
// A file tree held in memory: folders list their entries in the order they
// were added, and every listing is recorded.

#include "xref/file_tree.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace tessaro::testing {

class MemoryFileTree : public xref::FileTree {
public:
    // Adds the file and any folder above it that is not there yet.
    void addFile(const QString& path)
    {
        QString parent = QStringLiteral("/");
        const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const bool isFile = i == parts.size() - 1;
            QList<xref::FolderEntry>& list = children_[parent];
            bool present = false;
            for (const auto& e : list)
                present = present || e.name == parts.at(i);
            if (!present)
                list.push_back({parts.at(i), !isFile});
            parent += parts.at(i) + QLatin1Char('/');
        }
        files_.insert(path);
    }

    bool fileExists(const QString& path) const override { return files_.contains(path); }
    std::optional<QList<xref::FolderEntry>> entries(const QString& folder) const override
    {
        listed.push_back(folder);
        if (unreadable.contains(folder))
            return std::nullopt;
        return children_.value(folder);
    }

    mutable QStringList listed;
    // Folders (with their trailing "/") that cannot be read.
    QSet<QString> unreadable;

private:
    QSet<QString> files_;
    QHash<QString, QList<xref::FolderEntry>> children_;
};

} // namespace tessaro::testing
