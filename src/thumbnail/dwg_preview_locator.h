#pragma once
#include "thumbnail/embedded_preview.h"

#include <optional>

class QIODevice;

namespace tessaro::thumbnail {

// True when the first bytes name a drawing release that keeps its preview in
// an image data block (R13 and later).
bool isDwgWithImageBlock(const QByteArray& firstBytes);

// Finds the preview of a DWG file by following the image block address in the
// file header. Reads only the header, the block's directory and the picture
// itself. Prefers the PNG picture of newer releases over the bitmap; a block
// that holds neither (or only a metafile) gives nothing.
std::optional<EmbeddedPreview> findDwgPreview(QIODevice& file);

} // namespace tessaro::thumbnail
