#include "render/plot_writers.h"

#include <QtEndian>

#include <cmath>

namespace cadhost::render {

namespace {

constexpr double kUnitsPerMm = 100.0;

// Builds the operation stream. Binary operations take coordinates relative to
// the previous point; ASCII operations, in parentheses, absolute ones.
class DwfStream {
public:
    explicit DwfStream(double paperHeightMm) : height_(paperHeightMm) {}

    QByteArray bytes;

    void ascii(const QByteArray& text) { bytes += text; }

    QPoint logical(QPointF mm) const
    {
        return QPoint(int(std::lround(mm.x() * kUnitsPerMm)), int(std::lround((height_ - mm.y()) * kUnitsPerMm)));
    }

    void color(QRgb c)
    {
        if (c == color_)
            return;
        color_ = c;
        ascii(QStringLiteral("(Color %1,%2,%3,255)").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)).toLatin1());
    }

    void lineWeight(double mm)
    {
        const int units = int(std::lround(mm * kUnitsPerMm));
        if (units == weight_)
            return;
        weight_ = units;
        ascii(QByteArray("(LineWeight ") + QByteArray::number(units) + ')');
    }

    void relative(QPoint p)
    {
        char buffer[8];
        qToLittleEndian<qint32>(p.x() - at_.x(), buffer);
        qToLittleEndian<qint32>(p.y() - at_.y(), buffer + 4);
        bytes.append(buffer, 8);
        at_ = p;
    }

    // 'p': a polyline of up to 255 points.
    void polyline(const QPolygonF& points, bool closed)
    {
        QList<QPoint> pts;
        for (const QPointF& p : points)
            pts << logical(p);
        if (closed && !pts.isEmpty())
            pts << pts.first();
        if (pts.size() == 1)
            pts << pts.first();
        for (qsizetype start = 0; start + 1 < pts.size(); start += 254) {
            const qsizetype count = std::min<qsizetype>(255, pts.size() - start);
            bytes += 'p';
            bytes += char(quint8(count));
            for (qsizetype i = 0; i < count; ++i)
                relative(pts[start + i]);
        }
    }

    // A filled set of contours combined even-odd.
    void contours(const QList<QPolygonF>& rings)
    {
        QByteArray counts, coords;
        int used = 0;
        for (const QPolygonF& ring : rings) {
            if (ring.size() < 3)
                continue;
            ++used;
            counts += ' ' + QByteArray::number(ring.size());
            for (const QPointF& p : ring) {
                const QPoint q = logical(p);
                coords += ' ' + QByteArray::number(q.x()) + ',' + QByteArray::number(q.y());
            }
        }
        if (used > 0)
            ascii("(Contour " + QByteArray::number(used) + counts + coords + ')');
    }

    void text(const TextRun& t)
    {
        QString family = t.fontFamily;
        family.remove(QLatin1Char('\''));
        QString content = t.text;
        content.remove(QLatin1Char('\''));
        const int rotation = int(std::lround(std::fmod(t.rotationDeg + 360.0, 360.0) / 360.0 * 65536.0)) % 65536;
        // The font height is the character cell; capitals fill about 70 % of it.
        const int height = int(std::lround(t.heightMm / 0.7 * kUnitsPerMm));
        ascii(QStringLiteral("(Font (Name '%1')(Height %2)(Rotation %3))").arg(family).arg(height).arg(rotation).toUtf8());
        bytes += 'x';
        relative(logical(t.baselineStart));
        ascii('\'' + content.toUtf8() + '\'');
    }

private:
    double height_;
    QPoint at_{0, 0};
    QRgb color_ = 0;
    int weight_ = -1;
};

} // namespace

QString writeDwf(const PlotPage& page, QIODevice& out, const QString& title)
{
    DwfStream dwf(page.paperMm.height());
    dwf.ascii("(DWF V00.55)");
    dwf.ascii(QStringLiteral("(PlotInfo show 0 mm %1 %2 0 0 0 0 ((0.01 0 0)(0 0.01 0)(0 0 1)))")
                  .arg(page.paperMm.width(), 0, 'f', 2)
                  .arg(page.paperMm.height(), 0, 'f', 2)
                  .toLatin1());
    QString cleanTitle = title;
    cleanTitle.remove(QLatin1Char('\''));
    dwf.ascii("(Title '" + cleanTitle.toUtf8() + "')(Creator 'cadhost')");
    for (const PlacedPrimitive& item : page.items) {
        if (const auto* s = std::get_if<Stroke>(&item.primitive)) {
            dwf.color(s->color);
            dwf.lineWeight(s->widthMm);
            dwf.polyline(s->points, s->closed);
        } else if (const auto* f = std::get_if<Fill>(&item.primitive)) {
            dwf.color(f->color);
            dwf.contours(f->rings);
        } else if (const auto* t = std::get_if<TextRun>(&item.primitive)) {
            dwf.color(t->color);
            dwf.text(*t);
        }
    }
    dwf.ascii("(EndOfDWF)");
    if (out.write(dwf.bytes) != dwf.bytes.size())
        return out.errorString();
    return {};
}

} // namespace cadhost::render
