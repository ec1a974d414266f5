#pragma once
// Where the drawing of an external reference is.
//
// A saved path is tried as stored (absolute, or relative to the folder of the
// drawing that references it), then the file name alone in that folder.
// Drawings made on Windows separate folders with "\"; both separators are
// accepted. A path with a drive letter ("C:\...") cannot be found as such and
// falls through to the file name.

#include <QString>

namespace cadhost::engine {

// The file name part of a saved path: after its last "\" or "/".
QString xrefFileName(const QString& savedPath);

// The existing file the saved path refers to, or an empty text.
QString resolveXrefFile(const QString& savedPath, const QString& hostFolder);

} // namespace cadhost::engine
