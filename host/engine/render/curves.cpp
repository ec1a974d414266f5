#include "render/curves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadhost::render {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

double sweepOf(double start, double end)
{
    double sweep = end - start;
    if (std::abs(sweep) < 1e-12 || std::abs(sweep) >= kTwoPi - 1e-12)
        return kTwoPi;
    sweep = std::fmod(sweep, kTwoPi);
    if (sweep < 0)
        sweep += kTwoPi;
    return sweep;
}

} // namespace

int chordCount(double radius, double sweep, double tolerance)
{
    if (!(radius > 0) || !std::isfinite(radius))
        return 1;
    if (!(tolerance > 0))
        tolerance = radius / 2000.0;
    const double ratio = std::clamp(1.0 - tolerance / radius, -1.0, 1.0);
    const double step = 2.0 * std::acos(ratio);
    const int n = step > 1e-9 ? int(std::ceil(std::abs(sweep) / step)) : 4096;
    return std::clamp(n, std::max(1, int(std::ceil(std::abs(sweep) / (kTwoPi / 8)))), 4096);
}

QPolygonF arcPoints(QPointF center, double radius, double startAngle, double endAngle, double tolerance)
{
    const double sweep = sweepOf(startAngle, endAngle);
    const int n = chordCount(radius, sweep, tolerance);
    QPolygonF out;
    out.reserve(n + 1);
    // Step around by rotating the radius vector rather than by evaluating
    // sine and cosine at every point.
    const double stepCos = std::cos(sweep / n), stepSin = std::sin(sweep / n);
    double x = radius * std::cos(startAngle), y = radius * std::sin(startAngle);
    for (int i = 0; i <= n; ++i) {
        out << QPointF(center.x() + x, center.y() + y);
        const double nx = x * stepCos - y * stepSin;
        y = x * stepSin + y * stepCos;
        x = nx;
    }
    return out;
}

QPolygonF ellipsePoints(QPointF center, QPointF majorAxis, QPointF minorAxis, double startParam, double endParam,
                        double tolerance)
{
    const double major = std::hypot(majorAxis.x(), majorAxis.y());
    const double sweep = sweepOf(startParam, endParam);
    const int n = chordCount(major, sweep, tolerance);
    QPolygonF out;
    out.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = startParam + sweep * double(i) / double(n);
        out << center + majorAxis * std::cos(t) + minorAxis * std::sin(t);
    }
    return out;
}

QPolygonF bulgePoints(QPointF from, QPointF to, double bulge, double tolerance)
{
    const QPointF chord = to - from;
    const double length = std::hypot(chord.x(), chord.y());
    if (std::abs(bulge) < 1e-9 || length < 1e-12)
        return QPolygonF{to};
    // Included angle is 4*atan(bulge), counter-clockwise when positive; the
    // centre lies on the chord's perpendicular, left of it for small positive bulges.
    const double angle = 4.0 * std::atan(bulge);
    const double radius = length * (1.0 + bulge * bulge) / (4.0 * std::abs(bulge));
    const double toCenter = length * (1.0 - bulge * bulge) / (4.0 * bulge);
    const QPointF middle = (from + to) / 2.0;
    const QPointF normal(-chord.y() / length, chord.x() / length);
    const QPointF center = middle + normal * toCenter;
    const int n = chordCount(radius, angle, tolerance);
    QPolygonF out;
    out.reserve(n);
    const double stepCos = std::cos(angle / n), stepSin = std::sin(angle / n);
    double x = from.x() - center.x(), y = from.y() - center.y();
    for (int i = 1; i <= n; ++i) {
        const double nx = x * stepCos - y * stepSin;
        y = x * stepSin + y * stepCos;
        x = nx;
        out << QPointF(center.x() + x, center.y() + y);
    }
    out.back() = to;
    return out;
}

QPolygonF splinePoints(const engine::Spline& spline, double tolerance)
{
    const auto& cps = spline.controlPoints;
    const int degree = spline.degree;
    if (cps.size() < 2 || degree < 1 || spline.knots.size() != cps.size() + size_t(degree) + 1) {
        QPolygonF out;
        const auto& pts = cps.size() >= 2 ? cps : spline.fitPoints;
        for (const engine::Vec3& p : pts)
            out << QPointF(p.x, p.y);
        return out;
    }
    const bool rational = spline.weights.size() == cps.size();
    const auto& knots = spline.knots;
    const double t0 = knots[size_t(degree)];
    const double t1 = knots[cps.size()];

    // Enough samples for the control polygon's length at this tolerance.
    double polygonLength = 0;
    for (size_t i = 1; i < cps.size(); ++i)
        polygonLength += std::hypot(cps[i].x - cps[i - 1].x, cps[i].y - cps[i - 1].y);
    const int samples = std::clamp(int(std::sqrt(polygonLength / std::max(tolerance, 1e-9)) * 2.0),
                                   int(cps.size()) * 4, 8192);

    // de Boor's algorithm in homogeneous coordinates.
    std::vector<double> xs(size_t(degree) + 1), ys(size_t(degree) + 1), ws(size_t(degree) + 1);
    auto evaluate = [&](double t) {
        size_t span = size_t(degree);
        while (span + 1 < cps.size() && knots[span + 1] <= t)
            ++span;
        for (int j = 0; j <= degree; ++j) {
            const size_t k = span - size_t(degree) + size_t(j);
            const double w = rational ? spline.weights[k] : 1.0;
            xs[size_t(j)] = cps[k].x * w;
            ys[size_t(j)] = cps[k].y * w;
            ws[size_t(j)] = w;
        }
        for (int r = 1; r <= degree; ++r) {
            for (int j = degree; j >= r; --j) {
                const size_t k = span - size_t(degree) + size_t(j);
                const double denom = knots[k + size_t(degree) - size_t(r) + 1] - knots[k];
                const double a = denom > 0 ? (t - knots[k]) / denom : 0.0;
                xs[size_t(j)] = (1 - a) * xs[size_t(j) - 1] + a * xs[size_t(j)];
                ys[size_t(j)] = (1 - a) * ys[size_t(j) - 1] + a * ys[size_t(j)];
                ws[size_t(j)] = (1 - a) * ws[size_t(j) - 1] + a * ws[size_t(j)];
            }
        }
        const double w = ws[size_t(degree)] != 0 ? ws[size_t(degree)] : 1.0;
        return QPointF(xs[size_t(degree)] / w, ys[size_t(degree)] / w);
    };

    QPolygonF out;
    out.reserve(samples + 1);
    for (int i = 0; i <= samples; ++i)
        out << evaluate(t0 + (t1 - t0) * double(i) / double(samples));
    return out;
}

} // namespace cadhost::render
