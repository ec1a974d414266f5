#include "render/page_painter.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace cadhost::render {

namespace {

constexpr double kReferencePixels = 100.0;

QFont referenceFont(const TextRun& t)
{
    QFont f(t.fontFamily);
    f.setPixelSize(int(kReferencePixels));
    f.setBold(t.bold);
    f.setItalic(t.italic);
    return f;
}

class TextPainter {
public:
    // The painter works in millimetres.
    void draw(QPainter& painter, const TextRun& t)
    {
        const QFont font = referenceFont(t);
        const QString key = font.key();
        auto it = capHeight_.find(key);
        if (it == capHeight_.end())
            it = capHeight_.insert(key, std::max(1.0, QFontMetricsF(font).capHeight()));
        // Reference glyphs scaled so their capitals are heightMm tall.
        const double scale = t.heightMm / it.value();
        painter.save();
        painter.translate(t.baselineStart);
        painter.rotate(-t.rotationDeg);
        painter.scale(scale * t.widthFactor * (t.mirrored ? -1.0 : 1.0), scale);
        if (std::abs(t.obliqueDeg) > 0.01)
            painter.shear(-std::tan(t.obliqueDeg * M_PI / 180.0), 0.0);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(t.color));
        painter.drawText(QPointF(0, 0), t.text);
        painter.restore();
    }

private:
    QHash<QString, double> capHeight_;
};

} // namespace

void paintPage(const PlotPage& page, QPainter& painter, double pixelsPerMm)
{
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(pixelsPerMm, pixelsPerMm);
    // Lines thinner than half a device dot vanish on rasters; keep them visible.
    const double thinnestMm = 0.5 / pixelsPerMm;
    TextPainter texts;
    QPen pen(Qt::black, thinnestMm, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Lines of one pen that follow each other go out as one path: far fewer
    // drawing operations in vector output.
    QPainterPath lines;
    auto flushLines = [&]() {
        if (!lines.isEmpty()) {
            painter.drawPath(lines);
            lines.clear();
        }
    };
    for (const PlacedPrimitive& item : page.items) {
        if (const auto* s = std::get_if<Stroke>(&item.primitive)) {
            const double width = std::max(s->widthMm, thinnestMm);
            if (pen.color().rgba() != s->color || pen.widthF() != width || item.clip) {
                flushLines();
                pen.setColor(QColor::fromRgba(s->color));
                pen.setWidthF(width);
                painter.setPen(pen);
            }
            const QPolygonF& points = s->points;
            if (points.isEmpty())
                continue;
            if (item.clip) {
                painter.setClipRect(*item.clip);
                painter.drawPolyline(points);
                painter.setClipping(false);
                continue;
            }
            if (points.size() == 2 && points[0] == points[1]) {
                flushLines();
                painter.drawPoint(points[0]);
                continue;
            }
            lines.moveTo(points.first());
            for (qsizetype i = 1; i < points.size(); ++i)
                lines.lineTo(points[i]);
            if (s->closed)
                lines.closeSubpath();
            continue;
        }
        flushLines();
        if (item.clip)
            painter.setClipRect(*item.clip);
        if (const auto* f = std::get_if<Fill>(&item.primitive)) {
            QPainterPath path;
            path.setFillRule(Qt::OddEvenFill);
            for (const QPolygonF& ring : f->rings) {
                path.addPolygon(ring);
                path.closeSubpath();
            }
            painter.fillPath(path, QColor::fromRgba(f->color));
        } else if (const auto* t = std::get_if<TextRun>(&item.primitive)) {
            texts.draw(painter, *t);
            painter.setPen(pen);
        }
        if (item.clip)
            painter.setClipping(false);
    }
    flushLines();
}

} // namespace cadhost::render
