#include "render/page_placement.h"

#include <algorithm>

namespace cadhost::render {

QRectF printableArea(const Placement& p)
{
    return QRectF(QPointF(0, 0), p.paperMm).marginsRemoved(p.marginsMm);
}

QTransform placementTransform(const QRectF& area, const Placement& p)
{
    QTransform rotate;
    rotate.rotate(90.0 * double(((p.quarterTurns % 4) + 4) % 4));
    const QRectF turned = rotate.mapRect(area.normalized());

    const QRectF printable = printableArea(p);
    double scale = 1.0;
    if (p.mmPerUnit && *p.mmPerUnit > 0) {
        scale = *p.mmPerUnit;
    } else {
        const double sx = turned.width() > 0 ? printable.width() / turned.width() : 0.0;
        const double sy = turned.height() > 0 ? printable.height() / turned.height() : 0.0;
        if (sx > 0 && sy > 0)
            scale = std::min(sx, sy);
        else if (sx > 0 || sy > 0)
            scale = std::max(sx, sy);
    }

    // Lower left of the plotted area on the sheet, y up from the sheet's bottom.
    const double printLeft = printable.left();
    const double printBottom = p.paperMm.height() - printable.bottom();
    double left = printLeft + p.originMm.x();
    double bottom = printBottom + p.originMm.y();
    if (p.centered) {
        left = printLeft + (printable.width() - turned.width() * scale) / 2.0;
        bottom = printBottom + (printable.height() - turned.height() * scale) / 2.0;
    }

    QTransform toSheet = rotate;
    toSheet *= QTransform::fromTranslate(-turned.left(), -turned.top());
    toSheet *= QTransform::fromScale(scale, scale);
    toSheet *= QTransform::fromTranslate(left, bottom);
    toSheet *= QTransform(1, 0, 0, -1, 0, p.paperMm.height());
    return toSheet;
}

} // namespace cadhost::render
