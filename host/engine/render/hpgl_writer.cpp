#include "render/plot_writers.h"

#include <QHash>
#include <QTextStream>

#include <cmath>

namespace cadhost::render {

namespace {

constexpr double kUnitsPerMm = 40.0; // plotter unit: 0.025 mm

class HpglStream {
public:
    HpglStream(const PlotPage& page, QTextStream& out) : page_(page), out_(out) {}

    QString point(QPointF mm) const
    {
        const long x = std::lround(mm.x() * kUnitsPerMm);
        const long y = std::lround((page_.paperMm.height() - mm.y()) * kUnitsPerMm);
        return QStringLiteral("%1,%2").arg(x).arg(y);
    }

    // Pens are numbered per colour as they are first used (up to 255).
    void selectPen(QRgb color, double widthMm)
    {
        int pen = pens_.value(color, 0);
        if (pen == 0) {
            pen = std::min(int(pens_.size()) + 1, 255);
            pens_.insert(color, pen);
            out_ << "PC" << pen << ',' << qRed(color) << ',' << qGreen(color) << ',' << qBlue(color) << ";\n";
        }
        if (pen != currentPen_) {
            out_ << "SP" << pen << ";\n";
            currentPen_ = pen;
        }
        const double width = std::max(widthMm, 0.05);
        if (std::abs(width - currentWidth_) > 1e-6) {
            out_ << "PW" << QString::number(width, 'f', 3) << ',' << pen << ";\n";
            currentWidth_ = width;
        }
    }

    void clip(const std::optional<QRectF>& rect)
    {
        if (rect == clip_)
            return;
        clip_ = rect;
        if (!rect) {
            out_ << "IW;\n";
            return;
        }
        out_ << "IW" << point(rect->bottomLeft()) << ',' << point(rect->topRight()) << ";\n";
    }

    void polyline(const QPolygonF& points, bool closed)
    {
        if (points.isEmpty())
            return;
        out_ << "PU" << point(points.first()) << ";PD";
        if (points.size() == 1)
            out_ << point(points.first());
        for (qsizetype i = 1; i < points.size(); ++i)
            out_ << (i > 1 ? "," : "") << point(points[i]);
        if (closed)
            out_ << ',' << point(points.first());
        out_ << ";\n";
    }

    void fill(const Fill& f)
    {
        selectPen(f.color, 0.0);
        out_ << "PM0;";
        for (qsizetype r = 0; r < f.rings.size(); ++r) {
            const QPolygonF& ring = f.rings[r];
            if (ring.isEmpty())
                continue;
            out_ << "PU" << point(ring.first()) << ";PD";
            for (qsizetype i = 1; i < ring.size(); ++i)
                out_ << (i > 1 ? "," : "") << point(ring[i]);
            out_ << (r + 1 < f.rings.size() ? ";PM1;" : ";PM2;");
        }
        out_ << "FP0;\n"; // even-odd
    }

    void text(const TextRun& t)
    {
        selectPen(t.color, 0.0);
        const double radians = t.rotationDeg * M_PI / 180.0;
        // Character cell: capitals about 2/3 of the cell height; sizes in centimetres.
        const double heightCm = t.heightMm / 10.0;
        const double widthCm = heightCm * 0.7 * t.widthFactor;
        out_ << "SI" << QString::number(widthCm, 'f', 3) << ',' << QString::number(heightCm, 'f', 3) << ';';
        out_ << "DI" << QString::number(std::cos(radians), 'f', 5) << ',' << QString::number(std::sin(radians), 'f', 5)
             << ';';
        out_ << "SL" << QString::number(std::tan(t.obliqueDeg * M_PI / 180.0), 'f', 4) << ';';
        QString label = t.text;
        label.remove(QChar(0x03)); // the label terminator
        out_ << "PU" << point(t.baselineStart) << ";LB" << label << "\x03;\n";
    }

private:
    const PlotPage& page_;
    QTextStream& out_;
    QHash<QRgb, int> pens_;
    int currentPen_ = 0;
    double currentWidth_ = -1.0;
    std::optional<QRectF> clip_;
};

} // namespace

QString writeHpgl(const PlotPage& page, QIODevice& out)
{
    QTextStream stream(&out);
    stream.setEncoding(QStringConverter::Latin1);
    HpglStream hpgl(page, stream);
    const long width = std::lround(page.paperMm.width() * kUnitsPerMm);
    const long height = std::lround(page.paperMm.height() * kUnitsPerMm);
    // Reset, sheet size (x extent first), pen widths in mm, 255 pens whose
    // colours are set as they are used.
    stream << "IN;PS" << width << ',' << height << ";\n";
    stream << "WU0;NP255;CR0,255,0,255,0,255;\n";
    for (const PlacedPrimitive& item : page.items) {
        hpgl.clip(item.clip);
        if (const auto* s = std::get_if<Stroke>(&item.primitive)) {
            hpgl.selectPen(s->color, s->widthMm);
            hpgl.polyline(s->points, s->closed);
        } else if (const auto* f = std::get_if<Fill>(&item.primitive)) {
            hpgl.fill(*f);
        } else if (const auto* t = std::get_if<TextRun>(&item.primitive)) {
            hpgl.text(*t);
        }
    }
    hpgl.clip(std::nullopt);
    stream << "PU;SP0;PG;\n";
    stream.flush();
    if (stream.status() != QTextStream::Ok)
        return QStringLiteral("the plot file could not be written");
    return {};
}

} // namespace cadhost::render
