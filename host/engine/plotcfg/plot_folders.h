#pragma once
// Where the host finds device configurations and plot style tables: the
// folders shipped beside the executable and the user's own folders.

#include <QString>
#include <QStringList>

namespace cadhost::plotcfg {

// The host's shared data: $CADHOST_DATA_DIR when set, otherwise
// <executable folder>/../share/cadhost.
QString sharedDataDir();
// The user's folder: $XDG_CONFIG_HOME/cadhost (~/.config/cadhost).
QString userDataDir();

// Shipped folder first, then the user's; a user's file overrides a shipped
// one of the same name.
QStringList plotterFolders();
QStringList plotStyleFolders();

// File names (not paths) of the plot style tables (.ctb, .stb) in the folders,
// sorted without regard to case, each name once.
QStringList listPlotStyleTables(const QStringList& folders);
// Full path of a plot style table by file name, searching the user's folder
// first; empty when there is none.
QString findPlotStyleTable(const QStringList& folders, const QString& fileName);

} // namespace cadhost::plotcfg
