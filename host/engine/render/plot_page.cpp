#include "render/plot_page.h"

#include <QTransform>

namespace cadhost::render {

namespace {

QRectF textBox(const TextRun& t)
{
    // An estimate: glyphs are about 0.7 of the height wide on average.
    const double width = t.heightMm * t.widthFactor * 0.7 * double(t.text.size());
    QTransform rotate;
    rotate.translate(t.baselineStart.x(), t.baselineStart.y());
    rotate.rotate(-t.rotationDeg);
    return rotate.mapRect(QRectF(0.0, -t.heightMm, width, t.heightMm));
}

} // namespace

QRectF PlotPage::contentBounds() const
{
    QRectF box;
    auto add = [&box](const QRectF& r) { box = box.isNull() ? r : box.united(r); };
    for (const PlacedPrimitive& item : items) {
        QRectF r;
        if (const auto* s = std::get_if<Stroke>(&item.primitive))
            r = s->points.boundingRect();
        else if (const auto* f = std::get_if<Fill>(&item.primitive)) {
            for (const QPolygonF& ring : f->rings)
                r = r.isNull() ? ring.boundingRect() : r.united(ring.boundingRect());
        } else if (const auto* t = std::get_if<TextRun>(&item.primitive))
            r = textBox(*t);
        if (item.clip)
            r = r.intersected(*item.clip);
        if (!r.isNull())
            add(r);
    }
    return box;
}

} // namespace cadhost::render
