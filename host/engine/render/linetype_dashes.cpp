#include "render/linetype_dashes.h"

#include <cmath>

namespace cadhost::render {

namespace {

double pathLength(const QPolygonF& points)
{
    double total = 0;
    for (qsizetype i = 1; i < points.size(); ++i)
        total += std::hypot(points[i].x() - points[i - 1].x(), points[i].y() - points[i - 1].y());
    return total;
}

} // namespace

QList<QPolygonF> dashPolyline(const QPolygonF& points, const engine::Linetype& linetype, double scale)
{
    const double period = linetype.patternLength * std::abs(scale);
    const double total = pathLength(points);
    if (points.size() < 2 || !(period > 0) || total / period > 100000.0 || linetype.elements.empty())
        return {points};

    QList<QPolygonF> pieces;
    QPolygonF current;
    size_t element = 0;
    double left = std::abs(linetype.elements[0].length) * std::abs(scale); // of the current element
    auto drawing = [&]() { return linetype.elements[element].length >= 0; };
    auto next = [&]() {
        element = (element + 1) % linetype.elements.size();
        left = std::abs(linetype.elements[element].length) * std::abs(scale);
    };
    auto finishPiece = [&]() {
        if (current.size() >= 2)
            pieces.push_back(current);
        current.clear();
    };

    for (qsizetype i = 1; i < points.size(); ++i) {
        QPointF a = points[i - 1];
        const QPointF b = points[i];
        double segment = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (segment <= 0)
            continue;
        while (segment > 0) {
            if (left <= 0) {
                // A dot, or a zero-length element: mark it and move on.
                if (linetype.elements[element].length == 0) {
                    finishPiece();
                    pieces.push_back(QPolygonF{a, a});
                }
                next();
                if (drawing() && current.isEmpty())
                    current << a;
                continue;
            }
            const double step = std::min(left, segment);
            const QPointF p = a + (b - a) * (step / segment);
            if (drawing()) {
                if (current.isEmpty())
                    current << a;
                current << p;
            }
            left -= step;
            segment -= step;
            a = p;
            if (left <= 0 && drawing())
                finishPiece();
        }
    }
    finishPiece();
    return pieces;
}

} // namespace cadhost::render
