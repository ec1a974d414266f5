#pragma once
// One row of the drawing list: every field is the text shown in its column.

#include <QString>

namespace tessaro::discovery {

struct DrawingRow {
    QString FileName; // as the folder listing gave it
    QString Path;     // the folder holding the file, with exactly one trailing "/"
    QString TypeText;
    QString SizeText;
    QString DateText;

    // The drawing's full path: the folder followed directly by the file name.
    QString fullPath() const { return Path + FileName; }
};

} // namespace tessaro::discovery
