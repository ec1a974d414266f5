#include "about/about_logo.h"

#include <QPainter>
#include <QPainterPath>

namespace tessaro::about {

QPixmap tessaroLogo(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(side / 64.0, side / 64.0);

    // The sheet, with a folded top-right corner.
    QPainterPath sheet;
    sheet.moveTo(6, 4);
    sheet.lineTo(46, 4);
    sheet.lineTo(58, 16);
    sheet.lineTo(58, 60);
    sheet.lineTo(6, 60);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(0x2b, 0x3a, 0x4a), 2));
    painter.setBrush(QColor(0xf4, 0xf6, 0xf8));
    painter.drawPath(sheet);
    painter.setBrush(QColor(0xc8, 0xd2, 0xdc));
    painter.drawPolygon(QPolygonF({QPointF(46, 4), QPointF(46, 16), QPointF(58, 16)}));

    // Three rows of tiles in shades of blue and teal.
    const QColor shades[] = {QColor(0x1f, 0x5f, 0x9e), QColor(0x2e, 0x86, 0xc1), QColor(0x17, 0xa5, 0x89),
                             QColor(0x5d, 0xad, 0xe2), QColor(0x14, 0x8f, 0x77), QColor(0x21, 0x61, 0x8c)};
    painter.setPen(Qt::NoPen);
    int shade = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const QRectF tile(12 + column * 14, 22 + row * 12, 12, 10);
            if (row == 0 && column == 2)
                continue; // the lifted tile, drawn last
            painter.setBrush(shades[shade++ % 6]);
            painter.drawRoundedRect(tile, 1.5, 1.5);
        }
    }
    painter.setBrush(QColor(0xe6, 0x7e, 0x22));
    painter.translate(41, 15);
    painter.rotate(-12);
    painter.drawRoundedRect(QRectF(0, 0, 12, 10), 1.5, 1.5);
    return pixmap;
}

} // namespace tessaro::about
