#include "thumbnail/drawing_thumbnail.h"

#include "thumbnail/preview_reader.h"

#include <QPainter>

namespace tessaro::thumbnail {

DrawingThumbnail::DrawingThumbnail(QWidget* parent)
    : QWidget(parent)
{
}

QString DrawingThumbnail::drawingFileName() const
{
    return fileName_;
}

QString DrawingThumbnail::hint() const
{
    return toolTip();
}

void DrawingThumbnail::setDrawingFileName(const QString& path)
{
    fileName_ = path;
    image_ = readPreviewImage(path);
    update();
}

void DrawingThumbnail::setHint(const QString& text)
{
    setToolTip(text);
}

QSize DrawingThumbnail::sizeHint() const
{
    return {201, 137};
}

void DrawingThumbnail::paintEvent(QPaintEvent*)
{
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image_);
}

} // namespace tessaro::thumbnail
