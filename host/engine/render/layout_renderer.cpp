#include "render/layout_renderer.h"

#include "render/curves.h"
#include "render/linetype_dashes.h"
#include "render/style_resolver.h"
#include "render/text_fonts.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cadhost::render {

namespace {

using namespace cadhost::engine;

constexpr int kMaxNesting = 32;
// Entities drawn per plot at most: blocks nested in blocks can multiply a small
// file into more than any sheet can show, and a plot must end.
constexpr long kMaxEntities = 4'000'000;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Receives what the walk produces, in target coordinates.
class Sink {
public:
    virtual ~Sink() = default;
    virtual bool wantsDetail() const = 0; // linetypes and exact text are worth making
    virtual void stroke(QPolygonF points, bool closed, QRgb color, double widthMm) = 0;
    virtual void fill(QList<QPolygonF> rings, QRgb color) = 0;
    virtual void text(TextRun run, const QPolygonF& box) = 0;
    void setClip(std::optional<QRectF> clip) { clip_ = clip; }
    const std::optional<QRectF>& clip() const { return clip_; }

protected:
    std::optional<QRectF> clip_;
};

class BoundsSink final : public Sink {
public:
    bool wantsDetail() const override { return false; }
    void stroke(QPolygonF points, bool, QRgb, double) override { add(points); }
    void fill(QList<QPolygonF> rings, QRgb) override
    {
        for (const QPolygonF& r : rings)
            add(r);
    }
    void text(TextRun, const QPolygonF& box) override { add(box); }
    QRectF bounds() const { return QRectF(QPointF(minX_, minY_), QPointF(maxX_, maxY_)); }
    bool empty() const { return minX_ > maxX_; }

private:
    void add(const QPolygonF& points)
    {
        if (clip_) {
            // Inside a viewport only what the window shows counts.
            const QRectF box = points.boundingRect();
            const double l = std::max(box.left(), clip_->left()), r = std::min(box.right(), clip_->right());
            const double t = std::max(box.top(), clip_->top()), b = std::min(box.bottom(), clip_->bottom());
            if (l <= r && t <= b)
                addPoints(QPolygonF{QPointF(l, t), QPointF(r, b)});
            return;
        }
        addPoints(points);
    }
    void addPoints(const QPolygonF& points)
    {
        for (const QPointF& p : points) {
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                continue;
            minX_ = std::min(minX_, p.x());
            maxX_ = std::max(maxX_, p.x());
            minY_ = std::min(minY_, p.y());
            maxY_ = std::max(maxY_, p.y());
        }
    }
    double minX_ = 1e300, minY_ = 1e300, maxX_ = -1e300, maxY_ = -1e300;
};

// Liang-Barsky: the part of a segment inside a rectangle.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF a0 = a;
    a = a0 + QPointF(dx, dy) * t0;
    b = a0 + QPointF(dx, dy) * t1;
    return true;
}

class PageSink final : public Sink {
public:
    explicit PageSink(PlotPage& page) : page_(page) {}
    bool wantsDetail() const override { return true; }

    void stroke(QPolygonF points, bool closed, QRgb color, double widthMm) override
    {
        if (points.isEmpty())
            return;
        if (!clip_) {
            page_.items.push_back({Stroke{std::move(points), closed, color, widthMm}, std::nullopt});
            return;
        }
        if (closed)
            points << points.first();
        // Cut the line at the viewport's edges; keep the pieces inside.
        QPolygonF piece;
        auto flush = [&]() {
            if (piece.size() >= 2)
                page_.items.push_back({Stroke{piece, false, color, widthMm}, std::nullopt});
            piece.clear();
        };
        if (points.size() == 1 && clip_->contains(points.first()))
            piece << points.first() << points.first();
        for (qsizetype i = 1; i < points.size(); ++i) {
            QPointF a = points[i - 1], b = points[i];
            if (!clipSegment(a, b, *clip_)) {
                flush();
                continue;
            }
            if (piece.isEmpty() || piece.back() != a) {
                flush();
                piece << a;
            }
            piece << b;
            if (b != points[i])
                flush();
        }
        flush();
    }
    void fill(QList<QPolygonF> rings, QRgb color) override
    {
        page_.items.push_back({Fill{std::move(rings), color}, clip_});
    }
    void text(TextRun run, const QPolygonF&) override { page_.items.push_back({std::move(run), clip_}); }

private:
    PlotPage& page_;
};

// The object coordinate system of an extrusion direction, for points at
// height z in it (the arbitrary axis rule).
QTransform ocsTransform(const Vec3& n, double z = 0.0)
{
    if (std::abs(n.x) < 1e-12 && std::abs(n.y) < 1e-12 && n.z > 0)
        return QTransform::fromTranslate(0, 0);
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len < 1e-12)
        return {};
    const Vec3 N{n.x / len, n.y / len, n.z / len};
    Vec3 ax;
    if (std::abs(N.x) < 1.0 / 64 && std::abs(N.y) < 1.0 / 64)
        ax = {N.z, 0.0, -N.x}; // world Y x N
    else
        ax = {-N.y, N.x, 0.0}; // world Z x N
    const double al = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
    ax = {ax.x / al, ax.y / al, ax.z / al};
    const Vec3 ay{N.y * ax.z - N.z * ax.y, N.z * ax.x - N.x * ax.z, N.x * ax.y - N.y * ax.x};
    return QTransform(ax.x, ax.y, ay.x, ay.y, z * N.x, z * N.y);
}

double scaleOf(const QTransform& t)
{
    const double det = std::abs(t.m11() * t.m22() - t.m12() * t.m21());
    return det > 0 ? std::sqrt(det) : 1.0;
}

QPointF xy(const Vec3& v)
{
    return {v.x, v.y};
}

struct Frame {
    QTransform xf;
    Inherited inherited;
    const QSet<QString>* frozen = nullptr;
    int depth = 0;
    const Block* block = nullptr; // the block being drawn through an insert
    const Frame* outer = nullptr; // the frame of that insert

    // Whether `b` is being drawn already: a block that contains itself,
    // directly or through others, is drawn once and not again inside itself.
    bool draws(const Block* b) const
    {
        for (const Frame* f = this; f; f = f->outer)
            if (f->block == b)
                return true;
        return false;
    }
};

class Walker {
public:
    Walker(const Drawing& drawing, const RenderOptions& options, Sink& sink, double toleranceTarget)
        : drawing_(drawing), styles_(drawing, options.styles), sink_(sink), tolerance_(toleranceTarget)
    {
        for (const Block& b : drawing.blocks)
            blocks_.insert(b.name.toLower(), &b);
        for (const TextStyle& s : drawing.textStyles)
            textStyles_.insert(s.name.toLower(), &s);
    }

    void drawBlockEntities(const Block& block, const Frame& frame, bool paperSpaceSheet)
    {
        for (const Entity& e : block.entities) {
            if (++visited_ > kMaxEntities)
                return;
            if (const auto* vp = e.as<Viewport>()) {
                if (paperSpaceSheet)
                    drawViewport(e, *vp, frame);
                continue;
            }
            drawEntity(e, frame);
        }
    }

private:
    double localTolerance(const QTransform& xf) const { return tolerance_ / scaleOf(xf); }

    void emitPath(QPolygonF local, bool closed, const ResolvedStyle& style, const QTransform& xf,
                  double widthLocal = 0.0)
    {
        if (local.isEmpty())
            return;
        const double width = std::max(style.lineweightMm, widthLocal * scaleOf(xf));
        if (style.linetype && sink_.wantsDetail()) {
            if (closed)
                local << local.first();
            for (const QPolygonF& piece : dashPolyline(local, *style.linetype, style.linetypeScale))
                sink_.stroke(xf.map(piece), false, style.color, width);
            return;
        }
        sink_.stroke(xf.map(local), closed, style.color, width);
    }

    void emitFill(const QList<QPolygonF>& rings, const ResolvedStyle& style, const QTransform& xf)
    {
        QList<QPolygonF> mapped;
        for (const QPolygonF& r : rings) {
            if (r.size() >= 3)
                mapped << xf.map(r);
        }
        if (!mapped.isEmpty())
            sink_.fill(std::move(mapped), style.color);
    }

    // A polyline with bulges (2D, in its own coordinates).
    QPolygonF bulgedPath(const std::vector<PolyVertex>& vs, bool closed, double tol) const
    {
        QPolygonF out;
        if (vs.empty())
            return out;
        out << QPointF(vs[0].position.x, vs[0].position.y);
        const size_t n = vs.size();
        const size_t segments = closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) {
            const PolyVertex& a = vs[i];
            const PolyVertex& b = vs[(i + 1) % n];
            out << bulgePoints(QPointF(a.position.x, a.position.y), QPointF(b.position.x, b.position.y), a.bulge, tol);
        }
        return out;
    }

    const TextStyle* textStyle(const QString& name) const { return textStyles_.value(name.toLower(), nullptr); }

    void drawEntity(const Entity& e, const Frame& f)
    {
        const EntityProperties& p = e.properties;
        if (const auto* insert = e.as<Insert>()) {
            drawInsert(e, *insert, f);
            return;
        }
        if (const auto* dim = e.as<Dimension>()) {
            drawDimension(e, *dim, f);
            return;
        }
        const ResolvedStyle style = styles_.resolve(p, f.inherited, f.frozen);
        if (!style.visible)
            return;

        std::visit(
            [&](const auto& g) {
                using T = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<T, Line>) {
                    emitPath(QPolygonF{xy(g.start), xy(g.end)}, false, style, f.xf);
                } else if constexpr (std::is_same_v<T, Circle>) {
                    const QTransform xf = ocsTransform(p.extrusion, g.center.z) * f.xf;
                    emitPath(arcPoints(xy(g.center), g.radius, 0, 0, localTolerance(xf)), true, style, xf);
                } else if constexpr (std::is_same_v<T, Arc>) {
                    const QTransform xf = ocsTransform(p.extrusion, g.center.z) * f.xf;
                    emitPath(arcPoints(xy(g.center), g.radius, g.startAngle, g.endAngle, localTolerance(xf)), false,
                             style, xf);
                } else if constexpr (std::is_same_v<T, Ellipse>) {
                    drawEllipse(g, p, style, f);
                } else if constexpr (std::is_same_v<T, Point>) {
                    sink_.stroke(QPolygonF{f.xf.map(xy(g.position)), f.xf.map(xy(g.position))}, false, style.color,
                                 std::max(style.lineweightMm, 0.2));
                } else if constexpr (std::is_same_v<T, LwPolyline>) {
                    drawLwPolyline(g, p, style, f);
                } else if constexpr (std::is_same_v<T, Polyline>) {
                    drawPolyline(g, p, style, f);
                } else if constexpr (std::is_same_v<T, Spline>) {
                    emitPath(splinePoints(g, localTolerance(f.xf)), g.flags & Spline::Closed, style, f.xf);
                } else if constexpr (std::is_same_v<T, Text>) {
                    drawText(g, p, style, f);
                } else if constexpr (std::is_same_v<T, AttributeDefinition>) {
                    // Definitions show their tag in the block's own space only.
                    if (f.depth == 0 && !(g.attribute.flags & 1)) {
                        Text t = g.attribute.text;
                        t.value = g.attribute.tag;
                        drawText(t, p, style, f);
                    }
                } else if constexpr (std::is_same_v<T, MText>) {
                    drawMText(g, p, style, f);
                } else if constexpr (std::is_same_v<T, Hatch>) {
                    drawHatch(g, p, style, f);
                } else if constexpr (std::is_same_v<T, Solid> || std::is_same_v<T, Trace>) {
                    const QTransform xf = ocsTransform(p.extrusion, g.corners[0].z) * f.xf;
                    const QPolygonF quad{xy(g.corners[0]), xy(g.corners[1]), xy(g.corners[3]), xy(g.corners[2])};
                    emitFill({quad}, style, xf);
                } else if constexpr (std::is_same_v<T, Face3d>) {
                    for (int i = 0; i < 4; ++i) {
                        if (!(g.invisibleEdges & (1 << i)))
                            emitPath(QPolygonF{xy(g.corners[size_t(i)]), xy(g.corners[size_t((i + 1) % 4)])}, false,
                                     style, f.xf);
                    }
                } else if constexpr (std::is_same_v<T, Leader>) {
                    QPolygonF path;
                    for (const Vec3& v : g.vertices)
                        path << xy(v);
                    emitPath(path, false, style, f.xf);
                } else if constexpr (std::is_same_v<T, MLine>) {
                    drawMLine(g, p, style, f);
                } else if constexpr (std::is_same_v<T, Ray> || std::is_same_v<T, XLine>) {
                    drawEndless(xy(g.base), xy(g.direction), std::is_same_v<T, XLine>, style, f);
                }
                // Viewports are drawn by the sheet; unknown kinds have no geometry.
            },
            e.geometry);
    }

    // Each element of a multiline runs parallel to its path, offset along the
    // vertices' miters, in the colour and linetype its style gives it (by
    // block: the multiline's own). Where an element's parameters list breaks,
    // only the pieces between them are drawn. The style's fill, miters and
    // line or round caps are drawn too; inner arcs are not.
    void drawMLine(const MLine& g, const EntityProperties& p, const ResolvedStyle& style, const Frame& f)
    {
        const std::size_t n = g.vertices.size();
        if (n == 0 || g.vertices[0].elementParams.empty())
            return;
        const MLineStyle* look = drawing_.findMLineStyle(g.style);
        const bool closed = g.flags & MLine::Closed;
        const std::size_t elements = g.vertices[0].elementParams.size();
        // An element's distance from a vertex along its miter comes first in its parameters.
        auto offset = [](const MLine::Vertex& v, std::size_t e) {
            return e < v.elementParams.size() && !v.elementParams[e].empty() ? v.elementParams[e][0] : 0.0;
        };
        auto at = [&](std::size_t i, std::size_t e) {
            const MLine::Vertex& v = g.vertices[i % n];
            return xy(v.position) + xy(v.miter) * offset(v, e);
        };
        // A colour and linetype of the style, by block meaning the multiline's own.
        auto styled = [&](const Color& color, const QString& linetype) {
            EntityProperties own = p;
            if (!color.isByBlock())
                own.color = color;
            if (linetype.compare(QLatin1String("BYBLOCK"), Qt::CaseInsensitive) != 0)
                own.linetype = linetype;
            return styles_.resolve(own, f.inherited, f.frozen);
        };
        // The outermost elements, by their offsets at the first vertex.
        std::size_t outer = 0, inner = 0;
        for (std::size_t e = 1; e < elements; ++e) {
            if (offset(g.vertices[0], e) > offset(g.vertices[0], outer))
                outer = e;
            if (offset(g.vertices[0], e) < offset(g.vertices[0], inner))
                inner = e;
        }
        const std::int16_t flags = look ? look->flags : 0;

        if (flags & MLineStyle::Fill) {
            QPolygonF left, right;
            for (std::size_t i = 0; i < n; ++i) {
                left << at(i, outer);
                right << at(i, inner);
            }
            const ResolvedStyle fill = styled(look->fillColor, p.linetype);
            if (closed) {
                emitFill({left, right}, fill, f.xf);
            } else {
                std::reverse(right.begin(), right.end());
                emitFill({left + right}, fill, f.xf);
            }
        }

        const std::size_t segments = closed ? n : n - 1;
        for (std::size_t e = 0; e < elements; ++e) {
            const ResolvedStyle elementStyle = look && e < look->elements.size()
                ? styled(look->elements[e].color, look->elements[e].linetype)
                : style;
            for (std::size_t i = 0; i < segments; ++i)
                drawMLineElement(g.vertices[i], at(i, e), at(i + 1, e), e, elementStyle, f);
        }

        if (flags & MLineStyle::Miters) {
            for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
                emitPath(QPolygonF{at(i, inner), at(i, outer)}, false, style, f.xf);
        }
        if (closed || n < 2)
            return;
        const bool startCaps = !(g.flags & MLine::NoStartCaps), endCaps = !(g.flags & MLine::NoEndCaps);
        drawMLineCap(at(0, outer), at(0, inner), -xy(g.vertices[0].direction),
                     startCaps ? flags & (MLineStyle::StartSquareCap | MLineStyle::StartRoundCap) : 0,
                     MLineStyle::StartRoundCap, style, f);
        drawMLineCap(at(n - 1, outer), at(n - 1, inner), xy(g.vertices[n - 2].direction),
                     endCaps ? flags & (MLineStyle::EndSquareCap | MLineStyle::EndRoundCap) : 0,
                     MLineStyle::EndRoundCap, style, f);
    }

    // One element along the segment from a vertex: whole, or the pieces
    // between the starts and stops its parameters list.
    void drawMLineElement(const MLine::Vertex& from, QPointF start, QPointF end, std::size_t element,
                          const ResolvedStyle& style, const Frame& f)
    {
        const QPointF along = xy(from.direction);
        const double length = std::hypot(along.x(), along.y());
        if (!(length > 0))
            return;
        const QPointF unit = along / length;
        static const std::vector<double> kWhole;
        const std::vector<double>& params = element < from.elementParams.size() ? from.elementParams[element] : kWhole;
        const QPointF run = end - start;
        const double span = run.x() * unit.x() + run.y() * unit.y();
        // Starts and stops along the segment; an unpaired start runs to its end.
        for (std::size_t k = 1; k < std::max<std::size_t>(params.size(), 2); k += 2) {
            const double first = k < params.size() ? params[k] : 0.0;
            const double last = k + 1 < params.size() ? params[k + 1] : span;
            if (last <= first && k + 1 < params.size())
                continue;
            const QPointF p0 = start + unit * first;
            const QPointF p1 = k + 1 >= params.size() ? end : start + unit * last;
            emitPath(QPolygonF{p0, p1}, false, style, f.xf);
        }
    }

    // A cap across the outermost elements at an end: a line, or a half
    // circle bulging the way `outward` points.
    void drawMLineCap(QPointF a, QPointF b, QPointF outward, int caps, int roundCap, const ResolvedStyle& style,
                      const Frame& f)
    {
        if (!caps || a == b)
            return;
        if (!(caps & roundCap)) {
            emitPath(QPolygonF{a, b}, false, style, f.xf);
            return;
        }
        // A positive bulge runs counter-clockwise, to the right of a -> b.
        const QPointF chord = b - a;
        const QPointF right(chord.y(), -chord.x());
        const double bulge = right.x() * outward.x() + right.y() * outward.y() >= 0 ? 1.0 : -1.0;
        emitPath(QPolygonF{a} + bulgePoints(a, b, bulge, localTolerance(f.xf)), false, style, f.xf);
    }

    // Rays (one way from the base) and construction lines (both ways) plot as
    // far as the paper or the viewport shows them. They have no extents: where
    // nothing bounds the walk, they draw nothing.
    void drawEndless(QPointF base, QPointF direction, bool bothWays, const ResolvedStyle& style, const Frame& f)
    {
        const std::optional<QRectF>& clip = sink_.clip();
        bool invertible = false;
        const QTransform back = f.xf.inverted(&invertible);
        const double length = std::hypot(direction.x(), direction.y());
        if (!clip || !invertible || !(length > 0) || !std::isfinite(length))
            return;
        const QRectF shown = back.mapRect(*clip);
        const QPointF unit = direction / length;
        // From anywhere on the line this reaches past every corner of the area.
        const QPointF offCentre = base - shown.center();
        const double reach = std::hypot(offCentre.x(), offCentre.y()) + std::hypot(shown.width(), shown.height());
        QPointF from = bothWays ? base - unit * reach : base;
        QPointF to = base + unit * reach;
        if (clipSegment(from, to, shown))
            emitPath(QPolygonF{from, to}, false, style, f.xf);
    }

    void drawEllipse(const engine::Ellipse& g, const EntityProperties& p, const ResolvedStyle& style, const Frame& f)
    {
        const Vec3& n = p.extrusion;
        const Vec3& m = g.majorAxis;
        // Minor axis: extrusion x major, scaled by the ratio.
        const QPointF minor((n.y * m.z - n.z * m.y) * g.ratio, (n.z * m.x - n.x * m.z) * g.ratio);
        const bool full = std::abs(g.endParam - g.startParam) < 1e-9
            || std::abs(std::abs(g.endParam - g.startParam) - 2 * std::numbers::pi) < 1e-9;
        emitPath(ellipsePoints(xy(g.center), QPointF(m.x, m.y), minor, g.startParam, g.endParam, localTolerance(f.xf)),
                 full, style, f.xf);
    }

    void drawLwPolyline(const LwPolyline& g, const EntityProperties& p, const ResolvedStyle& style, const Frame& f)
    {
        const QTransform xf = ocsTransform(p.extrusion, g.elevation) * f.xf;
        double width = g.constantWidth;
        for (const PolyVertex& v : g.vertices)
            width = std::max({width, v.startWidth, v.endWidth});
        emitPath(bulgedPath(g.vertices, g.closed, localTolerance(xf)), g.closed, style, xf, width);
    }

    void drawPolyline(const engine::Polyline& g, const EntityProperties& p, const ResolvedStyle& style, const Frame& f)
    {
        const auto& vs = g.vertices;
        if (g.flags & engine::Polyline::PolyfaceMesh) {
            std::vector<QPointF> points;
            for (const auto& v : vs) {
                if (!(v.flags & engine::Polyline::Vertex::PolyfaceFace) || (v.flags & engine::Polyline::Vertex::MeshVertex))
                    points.push_back(xy(v.position));
            }
            for (const auto& v : vs) {
                if (!(v.flags & engine::Polyline::Vertex::PolyfaceFace) || (v.flags & engine::Polyline::Vertex::MeshVertex))
                    continue;
                int count = 0;
                while (count < 4 && v.faceIndices[size_t(count)] != 0)
                    ++count;
                for (int i = 0; i < count; ++i) {
                    const int a = v.faceIndices[size_t(i)], b = v.faceIndices[size_t((i + 1) % count)];
                    if (a <= 0 || std::abs(b) > int(points.size()) || a > int(points.size()))
                        continue;
                    emitPath(QPolygonF{points[size_t(a - 1)], points[size_t(std::abs(b) - 1)]}, false, style, f.xf);
                }
            }
            return;
        }
        if (g.flags & engine::Polyline::PolygonMesh) {
            const int m = g.meshM, n = g.meshN;
            if (m <= 0 || n <= 0 || size_t(m) * size_t(n) > vs.size())
                return;
            auto at = [&](int i, int j) { return xy(vs[size_t(i * n + j)].position); };
            for (int i = 0; i < m; ++i) {
                QPolygonF row;
                for (int j = 0; j < n; ++j)
                    row << at(i, j);
                emitPath(row, g.flags & engine::Polyline::MeshClosedN, style, f.xf);
            }
            for (int j = 0; j < n; ++j) {
                QPolygonF column;
                for (int i = 0; i < m; ++i)
                    column << at(i, j);
                emitPath(column, g.flags & engine::Polyline::Closed, style, f.xf);
            }
            return;
        }
        // A fitted polyline shows its generated vertices, not its frame.
        const bool fitted = g.flags & engine::Polyline::SplineFit;
        std::vector<PolyVertex> points;
        double width = std::max(g.startWidth, g.endWidth);
        for (const auto& v : vs) {
            if (fitted && (v.flags & engine::Polyline::Vertex::SplineControl))
                continue;
            points.push_back(PolyVertex{{v.position.x, v.position.y}, v.startWidth, v.endWidth, v.bulge});
            width = std::max({width, v.startWidth, v.endWidth});
        }
        const bool is3d = g.flags & engine::Polyline::Is3d;
        const QTransform xf = is3d ? f.xf : ocsTransform(p.extrusion, g.elevation) * f.xf;
        emitPath(bulgedPath(points, g.closed(), localTolerance(xf)), g.closed(), style, xf, is3d ? 0.0 : width);
    }

    // Places one line of text whose baseline starts at `start` (local units).
    void emitTextLine(const QString& content, QPointF start, double angle, double height, double widthFactor,
                      double oblique, bool backwards, const FontChoice& font, const ResolvedStyle& style,
                      const QTransform& xf)
    {
        if (content.trimmed().isEmpty() || !(height > 0))
            return;
        const double width = fonts_.textWidth(content, font, height, widthFactor);
        const QPointF dir(std::cos(angle), std::sin(angle));
        const QPointF up(-dir.y(), dir.x());
        const QPolygonF box{start, start + dir * width, start + dir * width + up * height, start + up * height};

        const QPointF p0 = xf.map(start);
        const QPointF dx = xf.map(start + dir) - p0;
        const QPointF dy = xf.map(start + up) - p0;
        const double along = std::hypot(dx.x(), dx.y());
        const double across = std::hypot(dy.x(), dy.y());
        if (!(along > 0) || !(across > 0))
            return;
        TextRun run;
        run.text = content;
        run.baselineStart = p0;
        run.heightMm = height * across;
        run.widthFactor = widthFactor * along / across;
        // Sheet coordinates run y down: an upright text's up vector points to -y.
        run.rotationDeg = std::atan2(-dx.y(), dx.x()) * kRadToDeg;
        run.mirrored = ((dx.x() * dy.y() - dx.y() * dy.x()) > 0) != backwards;
        run.obliqueDeg = oblique * kRadToDeg;
        run.fontFamily = font.family;
        run.bold = font.bold;
        run.italic = font.italic;
        run.color = style.color;
        sink_.text(std::move(run), xf.map(box));
    }

    void drawText(const Text& t, const EntityProperties& p, const ResolvedStyle& style, const Frame& f)
    {
        const TextStyle* ts = textStyle(t.style);
        const FontChoice font = fonts_.fontFor(ts);
        double height = t.height > 0 ? t.height : (ts && ts->height > 0 ? ts->height : drawing_.header.textSize);
        double widthFactor = t.widthFactor > 0 ? t.widthFactor : (ts ? ts->widthFactor : 1.0);
        const QString content = plainText(t.value);
        const QTransform xf = ocsTransform(p.extrusion, t.insertion.z) * f.xf;

        double angle = t.rotation;
        QPointF anchor = xy(t.insertion);
        double dxFactor = 0.0; // fraction of the width left of the anchor
        double dy = 0.0;       // baseline below the anchor, in heights
        const bool aligned = t.horizontal == 3 || t.horizontal == 5;
        if (t.horizontal != 0 || t.vertical != 0) {
            anchor = xy(t.alignment);
            if (aligned) {
                const QPointF span = xy(t.alignment) - xy(t.insertion);
                const double distance = std::hypot(span.x(), span.y());
                const double natural = fonts_.textWidth(content, font, height, widthFactor);
                if (distance > 0 && natural > 0) {
                    angle = std::atan2(span.y(), span.x());
                    if (t.horizontal == 3) // aligned: height follows the width
                        height *= distance / natural;
                    else                   // fit: the width factor stretches
                        widthFactor *= distance / natural;
                }
                anchor = xy(t.insertion);
            } else {
                dxFactor = (t.horizontal == 1 || t.horizontal == 4) ? 0.5 : t.horizontal == 2 ? 1.0 : 0.0;
                if (t.horizontal == 4)
                    dy = 0.5;
                else if (t.vertical == 1)
                    dy = -0.3;
                else if (t.vertical == 2)
                    dy = 0.5;
                else if (t.vertical == 3)
                    dy = 1.0;
            }
        }
        const double width = fonts_.textWidth(content, font, height, widthFactor);
        const QPointF dir(std::cos(angle), std::sin(angle));
        const QPointF up(-dir.y(), dir.x());
        const QPointF start = anchor - dir * (width * dxFactor) - up * (height * dy);
        emitTextLine(content, start, angle, height, widthFactor, t.oblique ? t.oblique : (ts ? ts->oblique : 0.0),
                     t.generation & 2, font, style, xf);
    }

    void drawMText(const MText& m, const EntityProperties& p, const ResolvedStyle& style, const Frame& f)
    {
        const TextStyle* ts = textStyle(m.style);
        const FontChoice font = fonts_.fontFor(ts);
        const double height = m.height > 0 ? m.height : drawing_.header.textSize;
        const double widthFactor = ts && ts->widthFactor > 0 ? ts->widthFactor : 1.0;
        double angle = m.rotation;
        QTransform xf = f.xf;
        if (std::abs(m.xDirection.x) > 1e-12 || std::abs(m.xDirection.y) > 1e-12)
            angle = std::atan2(m.xDirection.y, m.xDirection.x);
        else
            xf = ocsTransform(p.extrusion, m.insertion.z) * f.xf;

        // Wrap each paragraph at the box width.
        QStringList lines;
        for (const QString& paragraph : plainParagraphs(m.value)) {
            if (!(m.rectangleWidth > 0)) {
                lines << paragraph;
                continue;
            }
            QString current;
            for (const QString& word : paragraph.split(QLatin1Char(' '))) {
                const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
                if (!current.isEmpty() && fonts_.textWidth(candidate, font, height, widthFactor) > m.rectangleWidth * 1.001) {
                    lines << current;
                    current = word;
                } else {
                    current = candidate;
                }
            }
            lines << current;
        }

        const double pitch = height * 5.0 / 3.0 * (m.lineSpacing > 0 ? m.lineSpacing : 1.0);
        const double total = height + pitch * double(lines.size() - 1);
        const int attach = std::clamp(int(m.attachment), 1, 9);
        const int row = (attach - 1) / 3, column = (attach - 1) % 3;
        const double firstBaseline = row == 0 ? -height : row == 1 ? total / 2.0 - height : total - height;
        const QPointF dir(std::cos(angle), std::sin(angle));
        const QPointF up(-dir.y(), dir.x());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double width = fonts_.textWidth(lines[i], font, height, widthFactor);
            const double shift = column == 0 ? 0.0 : column == 1 ? width / 2.0 : width;
            const QPointF start = xy(m.insertion) - dir * shift + up * (firstBaseline - pitch * double(i));
            emitTextLine(lines[i], start, angle, height, widthFactor, ts ? ts->oblique : 0.0, false, font, style, xf);
        }
    }

    QList<QPolygonF> hatchRings(const Hatch& h, double tol) const
    {
        QList<QPolygonF> rings;
        for (const HatchPath& path : h.paths) {
            QPolygonF ring;
            if (path.flags & HatchPath::Polyline) {
                ring = bulgedPath(path.vertices, true, tol);
            } else {
                for (const HatchEdge& edge : path.edges) {
                    QPolygonF piece;
                    switch (edge.kind) {
                    case HatchEdge::Kind::Line:
                        piece << QPointF(edge.start.x, edge.start.y) << QPointF(edge.end.x, edge.end.y);
                        break;
                    case HatchEdge::Kind::Arc: {
                        // Clockwise edges store their angles mirrored: run
                        // counter-clockwise from the end and reverse.
                        const QPointF c(edge.start.x, edge.start.y);
                        if (edge.counterClockwise) {
                            piece = arcPoints(c, edge.radius, edge.startAngle, edge.endAngle, tol);
                        } else {
                            piece = arcPoints(c, edge.radius, -edge.endAngle, -edge.startAngle, tol);
                            std::reverse(piece.begin(), piece.end());
                        }
                        break;
                    }
                    case HatchEdge::Kind::Ellipse: {
                        const QPointF c(edge.start.x, edge.start.y);
                        const QPointF major(edge.end.x, edge.end.y);
                        const QPointF minor(-major.y() * edge.radius, major.x() * edge.radius);
                        if (edge.counterClockwise) {
                            piece = ellipsePoints(c, major, minor, edge.startAngle, edge.endAngle, tol);
                        } else {
                            piece = ellipsePoints(c, major, minor, -edge.endAngle, -edge.startAngle, tol);
                            std::reverse(piece.begin(), piece.end());
                        }
                        break;
                    }
                    case HatchEdge::Kind::Spline:
                        piece = splinePoints(edge.spline, tol);
                        break;
                    }
                    for (const QPointF& q : piece) {
                        if (ring.isEmpty() || QLineF(ring.back(), q).length() > 1e-12)
                            ring << q;
                    }
                }
            }
            if (ring.size() >= 3)
                rings << ring;
        }
        return rings;
    }

    void drawHatch(const Hatch& h, const EntityProperties& p, const ResolvedStyle& style, const Frame& f)
    {
        const QTransform xf = ocsTransform(p.extrusion, h.elevation) * f.xf;
        const QList<QPolygonF> rings = hatchRings(h, localTolerance(xf));
        if (rings.isEmpty())
            return;
        if (h.solid || h.patternLines.empty()) {
            emitFill(rings, style, xf);
            return;
        }
        if (!sink_.wantsDetail()) {
            for (const QPolygonF& r : rings)
                sink_.stroke(xf.map(r), true, style.color, 0);
            return;
        }
        QRectF box;
        for (const QPolygonF& r : rings)
            box = box.isNull() ? r.boundingRect() : box.united(r.boundingRect());
        ResolvedStyle thin = style;
        thin.linetype = nullptr;
        for (const HatchPatternLine& line : h.patternLines)
            drawPatternFamily(line, rings, box, thin, xf);
    }

    // One family of parallel pattern lines, cut to the boundary (even-odd).
    void drawPatternFamily(const HatchPatternLine& line, const QList<QPolygonF>& rings, const QRectF& box,
                           const ResolvedStyle& style, const QTransform& xf)
    {
        const QPointF u(std::cos(line.angle), std::sin(line.angle));
        const QPointF n(-u.y(), u.x());
        const QPointF base(line.base.x, line.base.y);
        const QPointF offset(line.offset.x, line.offset.y);
        const double spacing = QPointF::dotProduct(offset, n);
        if (std::abs(spacing) < 1e-12)
            return;
        double lo = 1e300, hi = -1e300;
        for (const QPointF& c : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            const double d = QPointF::dotProduct(c - base, n);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        const double k0 = std::ceil(std::min(lo / spacing, hi / spacing));
        const double k1 = std::floor(std::max(lo / spacing, hi / spacing));
        if (k1 - k0 > 20000)
            return; // far too dense to be meant for paper at this scale
        double period = 0;
        for (double d : line.dashes)
            period += std::abs(d);

        std::vector<double> hits;
        for (double k = k0; k <= k1; ++k) {
            const QPointF origin = base + offset * k;
            hits.clear();
            for (const QPolygonF& ring : rings) {
                for (qsizetype i = 0; i < ring.size(); ++i) {
                    const QPointF a = ring[i], b = ring[(i + 1) % ring.size()];
                    const double da = QPointF::dotProduct(a - origin, n), db = QPointF::dotProduct(b - origin, n);
                    if ((da > 0) == (db > 0))
                        continue;
                    const QPointF hit = a + (b - a) * (da / (da - db));
                    hits.push_back(QPointF::dotProduct(hit - origin, u));
                }
            }
            std::sort(hits.begin(), hits.end());
            for (size_t i = 0; i + 1 < hits.size(); i += 2) {
                if (period <= 0 || line.dashes.empty()) {
                    emitPath(QPolygonF{origin + u * hits[i], origin + u * hits[i + 1]}, false, style, xf);
                    continue;
                }
                // Walk the dash pattern from the period before the span.
                double t = std::floor(hits[i] / period) * period;
                size_t pieces = 0;
                while (t < hits[i + 1] && pieces < 100000) {
                    for (double d : line.dashes) {
                        const double len = std::abs(d);
                        const double a = std::max(t, hits[i]), b = std::min(t + len, hits[i + 1]);
                        if (d > 0 && b > a)
                            emitPath(QPolygonF{origin + u * a, origin + u * b}, false, style, xf);
                        else if (d == 0 && t >= hits[i] && t <= hits[i + 1])
                            emitPath(QPolygonF{origin + u * t, origin + u * t}, false, style, xf);
                        t += len;
                        ++pieces;
                    }
                }
            }
        }
    }

    QTransform insertTransform(const Insert& ins, const Block& block, const EntityProperties& p, int column, int row) const
    {
        QTransform t = QTransform::fromTranslate(-block.basePoint.x, -block.basePoint.y);
        t *= QTransform::fromScale(ins.scale.x, ins.scale.y);
        t *= QTransform::fromTranslate(double(column) * ins.columnSpacing, double(row) * ins.rowSpacing);
        QTransform rotate;
        rotate.rotateRadians(ins.rotation);
        t *= rotate;
        t *= QTransform::fromTranslate(ins.insertion.x, ins.insertion.y);
        t *= ocsTransform(p.extrusion, ins.insertion.z);
        return t;
    }

    void drawInsert(const Entity& e, const Insert& ins, const Frame& f)
    {
        const EntityProperties& p = e.properties;
        if (!p.visible || !styles_.layerThawed(p, f.inherited, f.frozen) || f.depth >= kMaxNesting)
            return;
        const Block* block = blocks_.value(ins.blockName.toLower(), nullptr);
        if (block && !block->isXref() && !f.draws(block)) {
            Frame inner = enter(*block, p, f);
            const int columns = std::clamp(int(ins.columns), 1, 1000);
            const int rows = std::clamp(int(ins.rows), 1, 1000);
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns; ++c) {
                    inner.xf = insertTransform(ins, *block, p, c, r) * f.xf;
                    drawBlockEntities(*block, inner, false);
                }
            }
        }
        for (const Attribute& a : ins.attributes) {
            if (a.flags & 1)
                continue;
            const ResolvedStyle style = styles_.resolve(a.properties, f.inherited, f.frozen);
            if (style.visible)
                drawText(a.text, a.properties, style, f);
        }
    }

    // The frame for drawing a block through an entity (an insert or a
    // dimension) drawn in `f`; its transform is the caller's to set.
    Frame enter(const Block& block, const EntityProperties& p, const Frame& f) const
    {
        Frame inner;
        inner.inherited = styles_.inherit(p, f.inherited);
        inner.frozen = f.frozen;
        inner.depth = f.depth + 1;
        inner.block = &block;
        inner.outer = &f;
        return inner;
    }

    void drawDimension(const Entity& e, const Dimension& dim, const Frame& f)
    {
        const EntityProperties& p = e.properties;
        if (!p.visible || !styles_.layerThawed(p, f.inherited, f.frozen) || f.depth >= kMaxNesting)
            return;
        const Block* block = blocks_.value(dim.blockName.toLower(), nullptr);
        if (!block || f.draws(block))
            return;
        Frame inner = enter(*block, p, f);
        inner.xf = QTransform::fromTranslate(dim.blockInsertion.x, dim.blockInsertion.y) * f.xf;
        drawBlockEntities(*block, inner, false);
    }

    void drawViewport(const Entity& e, const Viewport& vp, const Frame& f)
    {
        // The first viewport of a sheet stands for the sheet itself.
        if (vp.id == 1 || !vp.on() || !(vp.width > 0) || !(vp.height > 0) || !(vp.viewHeight > 0))
            return;
        const ResolvedStyle frame = styles_.resolve(e.properties, f.inherited, f.frozen);
        const QRectF window(vp.center.x - vp.width / 2, vp.center.y - vp.height / 2, vp.width, vp.height);
        const Block* model = drawing_.modelSpace();
        if (model) {
            // Model point -> view (relative to the target, turned by the twist)
            // -> sheet, scaled so that viewHeight fills the window's height.
            const double scale = vp.height / vp.viewHeight;
            QTransform toSheet = QTransform::fromTranslate(-vp.viewTarget.x, -vp.viewTarget.y);
            QTransform twist;
            twist.rotateRadians(-vp.twist);
            toSheet *= twist;
            toSheet *= QTransform::fromTranslate(-vp.viewCenter.x, -vp.viewCenter.y);
            toSheet *= QTransform::fromScale(scale, scale);
            toSheet *= QTransform::fromTranslate(vp.center.x, vp.center.y);

            QSet<QString> frozen;
            for (const QString& name : vp.frozenLayers)
                frozen.insert(name.toLower());
            Frame inner;
            inner.xf = toSheet * f.xf;
            inner.frozen = &frozen;
            const std::optional<QRectF> outer = sink_.clip();
            const QRectF shown = f.xf.mapRect(window);
            sink_.setClip(outer ? shown.intersected(*outer) : shown);
            drawBlockEntities(*model, inner, false);
            sink_.setClip(outer);
        }
        if (frame.visible)
            emitPath(QPolygonF(window), true, frame, f.xf);
    }

    const Drawing& drawing_;
    StyleResolver styles_;
    TextFonts fonts_;
    Sink& sink_;
    double tolerance_;
    QHash<QString, const Block*> blocks_;
    QHash<QString, const TextStyle*> textStyles_;
    long visited_ = 0;
};

const Block* layoutContent(const Drawing& drawing, const Layout& layout)
{
    return layout.isModel() ? drawing.modelSpace() : drawing.layoutBlock(layout);
}

QRectF rectOf(Vec2 a, Vec2 b)
{
    return QRectF(QPointF(a.x, a.y), QPointF(b.x, b.y)).normalized();
}

} // namespace

QRectF plotArea(const Drawing& drawing, const Layout& layout, const RenderOptions& options)
{
    using PlotType = PlotSettings::PlotType;
    if (options.area == PlotType::Window && options.window.isValid())
        return options.window.normalized();
    if (options.area == PlotType::Limits || options.area == PlotType::Layout) {
        const QRectF limits = layout.isModel() ? rectOf(drawing.header.limMin, drawing.header.limMax)
                                               : rectOf(layout.limMin, layout.limMax);
        if (limits.width() > 0 && limits.height() > 0)
            return limits;
    }
    const Block* content = layoutContent(drawing, layout);
    if (!content)
        return {};
    BoundsSink bounds;
    Frame top;
    // Curves relative to their own size (a two-thousandth of the radius), so
    // that the extents miss no more of an arc than the plot shows.
    Walker coarse(drawing, options, bounds, 0.0);
    coarse.drawBlockEntities(*content, top, !layout.isModel());
    if (bounds.empty())
        return {};
    return bounds.bounds();
}

PlotPage renderLayout(const Drawing& drawing, const Layout& layout, const RenderOptions& options)
{
    PlotPage page;
    page.paperMm = options.placement.paperMm;
    page.printableMm = printableArea(options.placement);
    page.dpi = options.dpi;
    const Block* content = layoutContent(drawing, layout);
    const QRectF area = plotArea(drawing, layout, options);
    if (!content || area.isNull())
        return page;

    PageSink sink(page);
    // Half a device dot, and never coarser than a twentieth of a millimetre.
    const double toleranceMm = std::min(0.05, 25.4 / std::max(options.dpi, 10.0) / 2.0);
    Walker walker(drawing, options, sink, toleranceMm);
    Frame top;
    top.xf = placementTransform(area, options.placement);
    // Geometry on the extents' edge may pass the printable area by a chord's
    // sag; only what lies clearly outside is cut.
    const QRectF printable = page.printableMm;
    sink.setClip(printable.adjusted(-0.5, -0.5, 0.5, 0.5));
    walker.drawBlockEntities(*content, top, !layout.isModel());
    return page;
}

} // namespace cadhost::render
