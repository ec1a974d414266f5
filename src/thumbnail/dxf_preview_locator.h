#pragma once
#include "thumbnail/embedded_preview.h"

#include <optional>

class QIODevice;

namespace tessaro::thumbnail {

// Finds the preview of an ASCII DXF file: the THUMBNAILIMAGE section, the last
// section of the file, whose picture is written as hexadecimal text in group
// 310 lines. The file is searched backwards from its end for the start of its
// last section (at most a few megabytes), so the drawing itself is never read.
// A section that is cut short, holds anything but hexadecimal picture lines,
// or holds fewer bytes than it declares gives nothing. Binary DXF files give
// nothing either.
std::optional<EmbeddedPreview> findDxfPreview(QIODevice& file);

} // namespace tessaro::thumbnail
