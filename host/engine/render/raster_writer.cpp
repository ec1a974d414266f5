#include "render/page_painter.h"
#include "render/plot_writers.h"

#include <QImage>
#include <QImageWriter>

#include <cmath>

namespace cadhost::render {

namespace {

constexpr double kMaxPixels = 100e6;

} // namespace

QString writeRaster(const PlotPage& page, QIODevice& out, const char* format)
{
    double pixelsPerMm = page.dpi / 25.4;
    const double area = page.paperMm.width() * page.paperMm.height() * pixelsPerMm * pixelsPerMm;
    if (area > kMaxPixels)
        pixelsPerMm *= std::sqrt(kMaxPixels / area);
    const int width = int(std::lround(page.paperMm.width() * pixelsPerMm));
    const int height = int(std::lround(page.paperMm.height() * pixelsPerMm));
    if (width < 1 || height < 1)
        return QStringLiteral("the paper has no size");

    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return QStringLiteral("not enough memory for a %1 x %2 image").arg(width).arg(height);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(std::lround(pixelsPerMm * 1000.0)));
    image.setDotsPerMeterY(int(std::lround(pixelsPerMm * 1000.0)));
    {
        QPainter painter(&image);
        paintPage(page, painter, pixelsPerMm);
    }
    QImageWriter writer(&out, format);
    // JPEG: fine detail over size. PNG: quality selects a light, fast zlib level.
    writer.setQuality(qstrcmp(format, "jpg") == 0 ? 92 : 70);
    if (!writer.write(image))
        return writer.errorString();
    return {};
}

} // namespace cadhost::render
