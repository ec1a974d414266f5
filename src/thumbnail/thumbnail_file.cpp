#include "thumbnail/thumbnail_file.h"

#include "thumbnail/preview_reader.h"

#include <QSaveFile>

namespace tessaro::thumbnail {

ThumbnailOutcome writeThumbnail(const QString& drawingPath, const QString& pngPath, int maxSize)
{
    QImage image = readPreviewImage(drawingPath);
    if (image.isNull())
        return ThumbnailOutcome::NoPreview;
    if (image.width() > maxSize || image.height() > maxSize)
        image = image.scaled(maxSize, maxSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);

    QSaveFile out(pngPath);
    if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit())
        return ThumbnailOutcome::WriteFailed;
    return ThumbnailOutcome::Written;
}

} // namespace tessaro::thumbnail
