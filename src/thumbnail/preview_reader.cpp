#include "thumbnail/preview_reader.h"

#include "thumbnail/dwg_preview_locator.h"
#include "thumbnail/dxf_preview_locator.h"

#include <QFile>

namespace tessaro::thumbnail {

std::optional<EmbeddedPreview> readEmbeddedPreview(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray firstBytes = file.peek(6);
    if (firstBytes.startsWith("AC"))
        return isDwgWithImageBlock(firstBytes) ? findDwgPreview(file) : std::nullopt;
    return findDxfPreview(file);
}

QImage readPreviewImage(const QString& path)
{
    const auto preview = readEmbeddedPreview(path);
    return preview ? decodePreview(*preview) : QImage();
}

} // namespace tessaro::thumbnail
