#include "dxf/entity_parser.h"

#include "dxf/app_groups.h"

#include <cmath>
#include <numbers>

namespace cadhost::engine::dxf {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double real(const Group& g) { return toDouble(g.value); }
int integer(const Group& g) { return int(toInteger(g.value)); }

// Sets one coordinate of a point from a group whose code is base, base+10 or base+20.
void setCoord(Vec3& p, const Group& g, int base)
{
    const double v = real(g);
    if (g.code == base)
        p.x = v;
    else if (g.code == base + 10)
        p.y = v;
    else
        p.z = v;
}

bool isCoord(int code, int base) { return code == base || code == base + 10 || code == base + 20; }

// Walks a record's groups, skipping "{APP ... }" groups (102) and extended
// data (1000 and up), which only the raw record keeps. Groups after an
// embedded object (101) belong to that object and are skipped too.
template <typename Fn> void forEachGroup(const std::vector<Group>& groups, Fn&& fn)
{
    AppGroups app;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        const Group& g = groups[i];
        if (app.inside(g))
            continue;
        if (g.code >= 1000 || g.code == 101)
            break;
        fn(g);
    }
}

// Properties every entity has; returns false for groups it does not know.
bool commonGroup(EntityProperties& p, const Group& g, ParseContext& cx, bool& ownerSeen)
{
    switch (g.code) {
    case 5: p.handle = parseHandle(trimmed(g.value)); return true;
    case 330:
        if (!ownerSeen) {
            p.owner = parseHandle(trimmed(g.value));
            ownerSeen = true;
        }
        return true;
    case 8: p.layer = cx.codec.name(g.value); return true;
    case 6: p.linetype = cx.codec.name(g.value); return true;
    case 62: p.color.index = colorIndexOf(g.value); return true;
    case 420: p.color.rgb = trueColorOf(g.value); return true;
    case 370: p.lineweight = std::int16_t(integer(g)); return true;
    case 48: p.linetypeScale = real(g); return true;
    case 60: p.visible = integer(g) == 0; return true;
    case 67: p.paperSpace = integer(g) == 1; return true;
    case 39: p.thickness = real(g); return true;
    case 210: case 220: case 230: setCoord(p.extrusion, g, 210); return true;
    default: return false;
    }
}

// The text fields shared by TEXT, ATTRIB and ATTDEF. Attributes keep their
// vertical alignment in 74 (their 73 is a field length).
bool textGroup(Text& t, const Group& g, ParseContext& cx, bool attribute)
{
    switch (g.code) {
    case 10: case 20: case 30: setCoord(t.insertion, g, 10); return true;
    case 11: case 21: case 31: setCoord(t.alignment, g, 11); return true;
    case 40: t.height = real(g); return true;
    case 50: t.rotation = real(g) * kDegree; return true;
    case 41: t.widthFactor = real(g); return true;
    case 51: t.oblique = real(g) * kDegree; return true;
    case 7: t.style = cx.codec.name(g.value); return true;
    case 1: t.value = cx.codec.decode(g.value); return true;
    case 71: t.generation = std::int16_t(integer(g)); return true;
    case 72: t.horizontal = std::int16_t(integer(g)); return true;
    case 73:
        if (!attribute)
            t.vertical = std::int16_t(integer(g));
        return true;
    case 74:
        if (attribute)
            t.vertical = std::int16_t(integer(g));
        return true;
    default: return false;
    }
}

Attribute parseAttribute(const std::vector<Group>& groups, ParseContext& cx)
{
    Attribute a;
    bool owner = false;
    forEachGroup(groups, [&](const Group& g) {
        if (commonGroup(a.properties, g, cx, owner) || textGroup(a.text, g, cx, true))
            return;
        switch (g.code) {
        case 2: a.tag = cx.codec.name(g.value); break;
        case 3: a.prompt = cx.codec.decode(g.value); break;
        case 70: a.flags = std::int16_t(integer(g)); break;
        default: break;
        }
    });
    return a;
}

Spline parseSpline(const std::vector<Group>& groups, EntityProperties& p, ParseContext& cx)
{
    Spline s;
    bool owner = false;
    forEachGroup(groups, [&](const Group& g) {
        if (commonGroup(p, g, cx, owner))
            return;
        switch (g.code) {
        case 70: s.flags = std::uint16_t(integer(g)); break;
        case 71: s.degree = integer(g); break;
        case 40: s.knots.push_back(real(g)); break;
        case 41: s.weights.push_back(real(g)); break;
        case 10: s.controlPoints.push_back({real(g), 0, 0}); break;
        case 20: case 30:
            if (!s.controlPoints.empty())
                setCoord(s.controlPoints.back(), g, 10);
            break;
        case 11: s.fitPoints.push_back({real(g), 0, 0}); break;
        case 21: case 31:
            if (!s.fitPoints.empty())
                setCoord(s.fitPoints.back(), g, 11);
            break;
        case 12: case 22: case 32: setCoord(s.startTangent, g, 12); break;
        case 13: case 23: case 33: setCoord(s.endTangent, g, 13); break;
        default: break;
        }
    });
    return s;
}

// Reads a hatch: boundary paths, then pattern definition lines, each group in
// the order the format lays them out.
class HatchReader {
public:
    HatchReader(const std::vector<Group>& groups, ParseContext& cx, EntityProperties& p)
        : groups_(groups), cx_(cx), props_(p)
    {
    }

    Hatch read()
    {
        bool owner = false;
        bool elevationSeen = false;
        AppGroups app;
        for (i_ = 1; i_ < groups_.size();) {
            const Group& g = groups_[i_];
            if (app.inside(g) || g.code >= 1000) {
                ++i_;
                continue;
            }
            if (commonGroup(props_, g, cx_, owner)) {
                ++i_;
                continue;
            }
            switch (g.code) {
            case 10: case 20: case 30:
                if (!elevationSeen && g.code == 30) {
                    hatch_.elevation = real(g);
                    elevationSeen = true;
                }
                ++i_;
                break;
            case 2: hatch_.patternName = cx_.codec.name(g.value); ++i_; break;
            case 70: hatch_.solid = integer(g) == 1; ++i_; break;
            case 71: hatch_.associative = integer(g) != 0; ++i_; break;
            case 91: {
                const long long count = toInteger(g.value);
                ++i_;
                for (long long n = 0; n < count && i_ < groups_.size(); ++n)
                    if (!readPath())
                        break;
                break;
            }
            case 75: hatch_.style = std::int16_t(integer(g)); ++i_; break;
            case 76: hatch_.patternType = std::int16_t(integer(g)); ++i_; break;
            case 52: hatch_.patternAngle = real(g) * kDegree; ++i_; break;
            case 41: hatch_.patternScale = real(g); ++i_; break;
            case 77: hatch_.doubled = integer(g) != 0; ++i_; break;
            case 78: {
                const long long count = toInteger(g.value);
                ++i_;
                // A line that consumes no group ends the list, whatever its count says.
                for (long long n = 0; n < count && i_ < groups_.size(); ++n) {
                    const std::size_t before = i_;
                    readPatternLine();
                    if (i_ == before) {
                        hatch_.patternLines.pop_back();
                        break;
                    }
                }
                break;
            }
            default: ++i_; break;
            }
        }
        return std::move(hatch_);
    }

private:
    const Group* at(int code)
    {
        if (i_ < groups_.size() && groups_[i_].code == code)
            return &groups_[i_++];
        return nullptr;
    }
    double realAt(int code, double fallback = 0.0)
    {
        const Group* g = at(code);
        return g ? real(*g) : fallback;
    }
    long long intAt(int code, long long fallback = 0)
    {
        const Group* g = at(code);
        return g ? toInteger(g->value) : fallback;
    }
    Vec2 pointAt(int code)
    {
        Vec2 p;
        p.x = realAt(code);
        p.y = realAt(code + 10);
        return p;
    }

    bool readPath()
    {
        const Group* flags = at(92);
        if (!flags)
            return false;
        HatchPath path;
        path.flags = std::uint32_t(toInteger(flags->value));
        if (path.flags & HatchPath::Polyline) {
            const bool bulges = intAt(72) != 0;
            path.closed = intAt(73, 1) != 0;
            const long long count = intAt(93);
            for (long long n = 0; n < count && i_ < groups_.size() && groups_[i_].code == 10; ++n) {
                PolyVertex v;
                v.position = pointAt(10);
                if (bulges)
                    v.bulge = realAt(42);
                path.vertices.push_back(v);
            }
        } else {
            const long long count = intAt(93);
            for (long long n = 0; n < count && i_ < groups_.size() && groups_[i_].code == 72; ++n)
                path.edges.push_back(readEdge());
        }
        // Handles of the boundary's source objects: only the raw record keeps them.
        long long sources = intAt(97);
        while (sources-- > 0 && at(330))
            ;
        hatch_.paths.push_back(std::move(path));
        return true;
    }

    HatchEdge readEdge()
    {
        HatchEdge e;
        e.kind = HatchEdge::Kind(intAt(72, 1));
        switch (e.kind) {
        case HatchEdge::Kind::Line:
            e.start = pointAt(10);
            e.end = pointAt(11);
            break;
        case HatchEdge::Kind::Arc:
            e.start = pointAt(10);
            e.radius = realAt(40);
            e.startAngle = realAt(50) * kDegree;
            e.endAngle = realAt(51) * kDegree;
            e.counterClockwise = intAt(73, 1) != 0;
            break;
        case HatchEdge::Kind::Ellipse:
            e.start = pointAt(10);
            e.end = pointAt(11);
            e.radius = realAt(40);
            e.startAngle = realAt(50) * kDegree;
            e.endAngle = realAt(51) * kDegree;
            e.counterClockwise = intAt(73, 1) != 0;
            break;
        case HatchEdge::Kind::Spline: {
            e.spline.degree = int(intAt(94, 3));
            if (intAt(73))
                e.spline.flags |= Spline::Rational;
            if (intAt(74))
                e.spline.flags |= Spline::Periodic;
            const long long knots = intAt(95);
            const long long controls = intAt(96);
            for (long long n = 0; n < knots && i_ < groups_.size() && groups_[i_].code == 40; ++n)
                e.spline.knots.push_back(realAt(40));
            for (long long n = 0; n < controls && i_ < groups_.size() && groups_[i_].code == 10; ++n) {
                const Vec2 p = pointAt(10);
                e.spline.controlPoints.push_back({p.x, p.y, 0.0});
                if (i_ < groups_.size() && groups_[i_].code == 42)
                    e.spline.weights.push_back(realAt(42));
            }
            const long long fits = intAt(97);
            for (long long n = 0; n < fits && i_ < groups_.size() && groups_[i_].code == 11; ++n) {
                const Vec2 p = pointAt(11);
                e.spline.fitPoints.push_back({p.x, p.y, 0.0});
            }
            if (i_ < groups_.size() && groups_[i_].code == 12) {
                const Vec2 t = pointAt(12);
                e.spline.startTangent = {t.x, t.y, 0.0};
            }
            if (i_ < groups_.size() && groups_[i_].code == 13) {
                const Vec2 t = pointAt(13);
                e.spline.endTangent = {t.x, t.y, 0.0};
            }
            break;
        }
        default:
            // An edge type the format does not define: nothing more can be read of it.
            break;
        }
        return e;
    }

    void readPatternLine()
    {
        HatchPatternLine line;
        line.angle = realAt(53) * kDegree;
        line.base = {realAt(43), realAt(44)};
        line.offset = {realAt(45), realAt(46)};
        const long long dashes = intAt(79);
        for (long long n = 0; n < dashes && i_ < groups_.size() && groups_[i_].code == 49; ++n)
            line.dashes.push_back(realAt(49));
        hatch_.patternLines.push_back(std::move(line));
    }

    const std::vector<Group>& groups_;
    ParseContext& cx_;
    EntityProperties& props_;
    Hatch hatch_;
    std::size_t i_ = 1;
};

// Viewports of releases before R13 keep their view in extended data of the
// "ACAD" application, after the word MVIEW.
void readOldViewportData(const std::vector<Group>& groups, Viewport& vp, ParseContext& cx)
{
    bool inAcad = false;
    bool mview = false;
    int points = 0;
    int reals = 0;
    for (const Group& g : groups) {
        if (g.code == 1001) {
            inAcad = trimmed(g.value) == "ACAD";
            continue;
        }
        if (!inAcad)
            continue;
        if (g.code == 1000 && trimmed(g.value) == "MVIEW") {
            mview = true;
            continue;
        }
        if (!mview)
            continue;
        if (g.code == 1010 || g.code == 1020 || g.code == 1030) {
            if (g.code == 1010)
                ++points;
            Vec3& p = points == 1 ? vp.viewTarget : vp.viewDirection;
            if (points <= 2)
                setCoord(p, g, 1010);
        } else if (g.code == 1040) {
            switch (reals++) {
            case 0: vp.twist = real(g); break;
            case 1: vp.viewHeight = real(g); break;
            case 2: vp.viewCenter.x = real(g); break;
            case 3: vp.viewCenter.y = real(g); break;
            default: break;
            }
        } else if (g.code == 1003) {
            vp.frozenLayers.push_back(cx.codec.name(g.value));
        }
    }
}

template <typename Corners> void cornerGroup(Corners& corners, const Group& g)
{
    const int c = g.code;
    if (c >= 10 && c <= 33 && (c % 10) <= 3)
        setCoord(corners[std::size_t(c % 10)], g, 10 + c % 10);
}

} // namespace

Entity parseEntity(const std::vector<Group>& groups, ParseContext& cx)
{
    Entity e;
    const std::string_view type = trimmed(groups.front().value);
    EntityProperties& p = e.properties;
    bool owner = false;
    auto common = [&](const Group& g) { return commonGroup(p, g, cx, owner); };

    if (type == "LINE" || type == "3DLINE") {
        Line l;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            if (isCoord(g.code, 10))
                setCoord(l.start, g, 10);
            else if (isCoord(g.code, 11))
                setCoord(l.end, g, 11);
        });
        e.geometry = l;
    } else if (type == "CIRCLE" || type == "ARC") {
        Vec3 center;
        double radius = 0, start = 0, end = 0;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            if (isCoord(g.code, 10))
                setCoord(center, g, 10);
            else if (g.code == 40)
                radius = real(g);
            else if (g.code == 50)
                start = real(g) * kDegree;
            else if (g.code == 51)
                end = real(g) * kDegree;
        });
        if (type == "CIRCLE")
            e.geometry = Circle{center, radius};
        else
            e.geometry = Arc{center, radius, start, end};
    } else if (type == "ELLIPSE") {
        Ellipse el;
        el.endParam = 2 * std::numbers::pi;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            if (isCoord(g.code, 10))
                setCoord(el.center, g, 10);
            else if (isCoord(g.code, 11))
                setCoord(el.majorAxis, g, 11);
            else if (g.code == 40)
                el.ratio = real(g);
            else if (g.code == 41)
                el.startParam = real(g);
            else if (g.code == 42)
                el.endParam = real(g);
        });
        e.geometry = el;
    } else if (type == "POINT") {
        Point pt;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            if (isCoord(g.code, 10))
                setCoord(pt.position, g, 10);
            else if (g.code == 50)
                pt.xAxisAngle = real(g) * kDegree;
        });
        e.geometry = pt;
    } else if (type == "LWPOLYLINE") {
        LwPolyline pl;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            switch (g.code) {
            case 70:
                pl.closed = integer(g) & 1;
                pl.plinegen = integer(g) & 128;
                break;
            case 43: pl.constantWidth = real(g); break;
            case 38: pl.elevation = real(g); break;
            case 10: pl.vertices.push_back(PolyVertex{{real(g), 0.0}, 0.0, 0.0, 0.0}); break;
            case 20:
                if (!pl.vertices.empty())
                    pl.vertices.back().position.y = real(g);
                break;
            case 40:
                if (!pl.vertices.empty())
                    pl.vertices.back().startWidth = real(g);
                break;
            case 41:
                if (!pl.vertices.empty())
                    pl.vertices.back().endWidth = real(g);
                break;
            case 42:
                if (!pl.vertices.empty())
                    pl.vertices.back().bulge = real(g);
                break;
            default: break;
            }
        });
        e.geometry = std::move(pl);
    } else if (type == "POLYLINE") {
        Polyline pl;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            switch (g.code) {
            case 30: pl.elevation = real(g); break;
            case 70: pl.flags = std::uint16_t(integer(g)); break;
            case 40: pl.startWidth = real(g); break;
            case 41: pl.endWidth = real(g); break;
            case 71: pl.meshM = integer(g); break;
            case 72: pl.meshN = integer(g); break;
            default: break;
            }
        });
        e.geometry = std::move(pl);
    } else if (type == "SPLINE") {
        e.geometry = parseSpline(groups, p, cx);
    } else if (type == "TEXT") {
        Text t;
        forEachGroup(groups, [&](const Group& g) {
            if (!common(g))
                textGroup(t, g, cx, false);
        });
        e.geometry = std::move(t);
    } else if (type == "ATTDEF") {
        AttributeDefinition def;
        def.attribute = parseAttribute(groups, cx);
        p = def.attribute.properties;
        e.geometry = std::move(def);
    } else if (type == "MTEXT") {
        MText t;
        QString text;
        bool xDirection = false;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            switch (g.code) {
            case 10: case 20: case 30: setCoord(t.insertion, g, 10); break;
            case 11: case 21: case 31:
                setCoord(t.xDirection, g, 11);
                xDirection = true;
                break;
            case 40: t.height = real(g); break;
            case 41: t.rectangleWidth = real(g); break;
            case 44: t.lineSpacing = real(g); break;
            case 50: t.rotation = real(g) * kDegree; break;
            case 71: t.attachment = std::int16_t(integer(g)); break;
            case 72: t.drawingDirection = std::int16_t(integer(g)); break;
            case 7: t.style = cx.codec.name(g.value); break;
            case 3: text += cx.codec.decode(g.value); break;
            case 1: text += cx.codec.decode(g.value); break;
            default: break;
            }
        });
        if (!xDirection)
            t.xDirection = {std::cos(t.rotation), std::sin(t.rotation), 0.0};
        t.value = std::move(text);
        e.geometry = std::move(t);
    } else if (type == "INSERT") {
        Insert in;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            switch (g.code) {
            case 2: in.blockName = cx.codec.name(g.value); break;
            case 10: case 20: case 30: setCoord(in.insertion, g, 10); break;
            case 41: in.scale.x = real(g); break;
            case 42: in.scale.y = real(g); break;
            case 43: in.scale.z = real(g); break;
            case 50: in.rotation = real(g) * kDegree; break;
            case 70: in.columns = std::int16_t(std::max(1, integer(g))); break;
            case 71: in.rows = std::int16_t(std::max(1, integer(g))); break;
            case 44: in.columnSpacing = real(g); break;
            case 45: in.rowSpacing = real(g); break;
            default: break;
            }
        });
        e.geometry = std::move(in);
    } else if (type == "DIMENSION") {
        Dimension d;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            const int c = g.code;
            if (c == 2)
                d.blockName = cx.codec.name(g.value);
            else if (c == 3)
                d.style = cx.codec.name(g.value);
            else if (c == 70)
                d.type = std::int16_t(integer(g));
            else if (c == 1)
                d.text = cx.codec.decode(g.value);
            else if (c == 42)
                d.measurement = real(g);
            else if (c == 50)
                d.rotation = real(g) * kDegree;
            else if (isCoord(c, 10))
                setCoord(d.definitionPoint, g, 10);
            else if (isCoord(c, 11))
                setCoord(d.textMidpoint, g, 11);
            else if (isCoord(c, 12))
                setCoord(d.blockInsertion, g, 12);
            else if (c >= 13 && c <= 36 && c % 10 >= 3 && c % 10 <= 6)
                setCoord(d.points[std::size_t(c % 10 - 3)], g, 10 + c % 10);
        });
        e.geometry = std::move(d);
    } else if (type == "HATCH") {
        HatchReader reader(groups, cx, p);
        e.geometry = reader.read();
    } else if (type == "SOLID" || type == "TRACE") {
        std::array<Vec3, 4> corners{};
        forEachGroup(groups, [&](const Group& g) {
            if (!common(g))
                cornerGroup(corners, g);
        });
        if (type == "SOLID")
            e.geometry = Solid{corners};
        else
            e.geometry = Trace{corners};
    } else if (type == "3DFACE") {
        Face3d f;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            if (g.code == 70)
                f.invisibleEdges = std::int16_t(integer(g));
            else
                cornerGroup(f.corners, g);
        });
        e.geometry = f;
    } else if (type == "LEADER") {
        Leader l;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            switch (g.code) {
            case 3: l.style = cx.codec.name(g.value); break;
            case 71: l.arrowhead = integer(g) != 0; break;
            case 72: l.spline = integer(g) == 1; break;
            case 340: l.annotation = parseHandle(trimmed(g.value)); break;
            case 10: l.vertices.push_back({real(g), 0.0, 0.0}); break;
            case 20: case 30:
                if (!l.vertices.empty())
                    setCoord(l.vertices.back(), g, 10);
                break;
            default: break;
            }
        });
        e.geometry = std::move(l);
    } else if (type == "MLINE") {
        MLine m;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            MLine::Vertex* v = m.vertices.empty() ? nullptr : &m.vertices.back();
            switch (g.code) {
            case 2: m.style = cx.codec.name(g.value); break;
            case 40: m.scale = real(g); break;
            case 70: m.justification = std::int16_t(integer(g)); break;
            case 71: m.flags = std::int16_t(integer(g)); break;
            case 10: case 20: case 30: setCoord(m.base, g, 10); break;
            case 11: m.vertices.emplace_back(); m.vertices.back().position.x = real(g); break;
            case 21: case 31: if (v) setCoord(v->position, g, 11); break;
            case 12: case 22: case 32: if (v) setCoord(v->direction, g, 12); break;
            case 13: case 23: case 33: if (v) setCoord(v->miter, g, 13); break;
            case 74: if (v) v->elementParams.emplace_back(); break;
            case 41:
                if (v && !v->elementParams.empty())
                    v->elementParams.back().push_back(real(g));
                break;
            default: break;
            }
        });
        e.geometry = std::move(m);
    } else if (type == "VIEWPORT") {
        Viewport vp;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            switch (g.code) {
            case 10: case 20: case 30: setCoord(vp.center, g, 10); break;
            case 40: vp.width = real(g); break;
            case 41: vp.height = real(g); break;
            case 68: vp.status = std::int16_t(integer(g)); break;
            case 69: vp.id = std::int16_t(integer(g)); break;
            case 12: vp.viewCenter.x = real(g); break;
            case 22: vp.viewCenter.y = real(g); break;
            case 16: case 26: case 36: setCoord(vp.viewDirection, g, 16); break;
            case 17: case 27: case 37: setCoord(vp.viewTarget, g, 17); break;
            case 45: vp.viewHeight = real(g); break;
            case 51: vp.twist = real(g) * kDegree; break;
            case 90: vp.flags = std::uint32_t(toInteger(g.value)); break;
            case 1: vp.plotStyleSheet = cx.codec.decode(g.value); break;
            case 340: vp.clipBoundary = parseHandle(trimmed(g.value)); break;
            case 341: {
                auto it = cx.layerNames.constFind(parseHandle(trimmed(g.value)));
                if (it != cx.layerNames.constEnd())
                    vp.frozenLayers.push_back(it.value());
                break;
            }
            default: break;
            }
        });
        readOldViewportData(groups, vp, cx);
        e.geometry = std::move(vp);
    } else if (type == "RAY" || type == "XLINE") {
        Vec3 base, direction;
        forEachGroup(groups, [&](const Group& g) {
            if (common(g))
                return;
            if (isCoord(g.code, 10))
                setCoord(base, g, 10);
            else if (isCoord(g.code, 11))
                setCoord(direction, g, 11);
        });
        if (type == "RAY")
            e.geometry = Ray{base, direction};
        else
            e.geometry = XLine{base, direction};
    } else {
        forEachGroup(groups, [&](const Group& g) { common(g); });
        e.geometry = UnknownEntity{cx.codec.name(type)};
    }
    return e;
}

void addPolylineVertex(Polyline& polyline, const std::vector<Group>& groups, ParseContext& cx)
{
    Polyline::Vertex v;
    v.startWidth = polyline.startWidth;
    v.endWidth = polyline.endWidth;
    forEachGroup(groups, [&](const Group& g) {
        switch (g.code) {
        case 5: v.handle = parseHandle(trimmed(g.value)); break;
        case 8: v.layer = cx.codec.name(g.value); break;
        case 10: case 20: case 30: setCoord(v.position, g, 10); break;
        case 40: v.startWidth = real(g); break;
        case 41: v.endWidth = real(g); break;
        case 42: v.bulge = real(g); break;
        case 70: v.flags = std::uint16_t(integer(g)); break;
        case 71: case 72: case 73: case 74: v.faceIndices[std::size_t(g.code - 71)] = integer(g); break;
        default: break;
        }
    });
    polyline.vertices.push_back(std::move(v));
}

void addAttribute(Insert& insert, const std::vector<Group>& groups, ParseContext& cx)
{
    insert.attributes.push_back(parseAttribute(groups, cx));
}

} // namespace cadhost::engine::dxf
