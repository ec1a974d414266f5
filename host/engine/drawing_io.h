#pragma once
// Reading and writing drawing files, whatever their format.

#include "model/drawing.h"

#include <QString>

#include <memory>

namespace cadhost::engine {

struct LoadResult {
    std::shared_ptr<Drawing> drawing; // null on failure
    QString error;                    // what went wrong, naming the file
};

LoadResult loadDrawing(const QString& path);

// Writes the drawing to path (atomically: beside, then renamed). Returns an
// empty text on success, otherwise the reason.
QString saveDrawing(const Drawing& drawing, const QString& path);

} // namespace cadhost::engine
