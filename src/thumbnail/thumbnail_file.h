#pragma once
#include <QString>

namespace tessaro::thumbnail {

enum class ThumbnailOutcome {
    Written,
    NoPreview,   // the drawing carries no preview, or a damaged one
    WriteFailed, // the PNG file could not be written; nothing is left behind
};

// Writes the drawing's preview as a PNG file no larger than maxSize pixels on
// either side (smaller previews keep their size; the aspect ratio is kept).
// The output appears complete or not at all.
ThumbnailOutcome writeThumbnail(const QString& drawingPath, const QString& pngPath, int maxSize);

} // namespace tessaro::thumbnail
