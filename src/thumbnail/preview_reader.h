#pragma once
#include "thumbnail/embedded_preview.h"

#include <QImage>
#include <QString>

#include <optional>

namespace tessaro::thumbnail {

// The preview a drawing file carries, DWG (R13 and later) or ASCII DXF, told
// apart by the file's first bytes. Nothing when the file is missing,
// unreadable, of another kind, has no preview or is damaged; never an error.
std::optional<EmbeddedPreview> readEmbeddedPreview(const QString& path);

// The same preview decoded; a null image in every case without one.
QImage readPreviewImage(const QString& path);

} // namespace tessaro::thumbnail
