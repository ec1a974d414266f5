#pragma once
// What the drawing search reads from and does to the main window besides the
// drawing list and the status log.

#include <QString>

namespace tessaro::discovery {

class SearchWindow {
public:
    virtual ~SearchWindow() = default;
    // The folder list's path: the folder to search.
    virtual QString folderPath() const = 0;
    // The file name pattern, "*" and "?" as wildcards.
    virtual QString filePattern() const = 0;
    // Whether folders below the searched one are searched too; read as each
    // folder is entered.
    virtual bool includeSubFolders() const = 0;
    // Fills the plot option lists unless the device list already holds two
    // entries or more.
    virtual void fillPlotListsIfEmpty() = 0;
    // Enables the button that prints every listed drawing.
    virtual void enablePrintAll() = 0;
    // Let the folder list and the status log scroll far enough to show a
    // folder's full path; their extents only grow.
    virtual void widenFolderList(const QString& folder) = 0;
    virtual void widenStatusLog(const QString& folder) = 0;
};

} // namespace tessaro::discovery
