#include "server/entity_object.h"

#include "dxf/record_edit.h"

#include <cmath>

namespace cadhost::server {

namespace {

using engine::Entity;

QVariant pointValue(const engine::Vec3& p)
{
    return QVariant::fromValue(QList<double>{p.x, p.y, p.z});
}

engine::Vec3 onCircle(const engine::Vec3& center, double radius, double angle)
{
    return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle), center.z};
}

// The flat list of a kind's vertices; empty when the kind has none.
QList<double> coordinatesOf(const Entity& e)
{
    QList<double> out;
    auto add3 = [&](const engine::Vec3& p) { out << p.x << p.y << p.z; };
    if (const auto* pl = e.as<engine::LwPolyline>()) {
        for (const engine::PolyVertex& v : pl->vertices)
            out << v.position.x << v.position.y;
    } else if (const auto* old = e.as<engine::Polyline>()) {
        for (const auto& v : old->vertices)
            if (!(v.flags & engine::Polyline::Vertex::SplineControl) && !(v.flags & engine::Polyline::Vertex::PolyfaceFace))
                add3(v.position);
    } else if (const auto* l = e.as<engine::Leader>()) {
        for (const engine::Vec3& v : l->vertices)
            add3(v);
    } else if (const auto* m = e.as<engine::MLine>()) {
        for (const engine::MLine::Vertex& v : m->vertices)
            add3(v.position);
    } else if (const auto* s = e.as<engine::Solid>()) {
        for (const engine::Vec3& v : s->corners)
            add3(v);
    } else if (const auto* t = e.as<engine::Trace>()) {
        for (const engine::Vec3& v : t->corners)
            add3(v);
    } else if (const auto* f = e.as<engine::Face3d>()) {
        for (const engine::Vec3& v : f->corners)
            add3(v);
    } else if (const auto* sp = e.as<engine::Spline>()) {
        for (const engine::Vec3& v : sp->controlPoints)
            add3(v);
    } else if (const auto* p = e.as<engine::Point>()) {
        add3(p->position);
    }
    return out;
}

// The angle from the major axis of the point at a parameter of an ellipse.
// A full turn stays a full turn.
double ellipseAngle(double ratio, double parameter)
{
    constexpr double turn = 2 * 3.14159265358979323846;
    if (std::fabs(parameter - turn) < 1e-12)
        return turn;
    double a = std::atan2(ratio * std::sin(parameter), std::cos(parameter));
    return a < 0 ? a + turn : a;
}

// The point at a parameter of an ellipse.
engine::Vec3 ellipsePoint(const engine::Ellipse& el, const engine::Vec3& normal, double parameter)
{
    const engine::Vec3& a = el.majorAxis;
    const engine::Vec3 minor{el.ratio * (normal.y * a.z - normal.z * a.y), el.ratio * (normal.z * a.x - normal.x * a.z),
                             el.ratio * (normal.x * a.y - normal.y * a.x)};
    const double c = std::cos(parameter);
    const double s = std::sin(parameter);
    return {el.center.x + a.x * c + minor.x * s, el.center.y + a.y * c + minor.y * s, el.center.z + a.z * c + minor.z * s};
}

int colorNumber(const engine::Color& c)
{
    return c.index;
}

// The entity's geometry of the kind the object was made for.
template <typename T> const T& kind(const Entity& e)
{
    const T* g = e.as<T>();
    if (!g)
        throw HostError(ErrDeleted, QStringLiteral("The Entity object has been deleted"));
    return *g;
}

} // namespace

EntityObject::EntityObject(std::function<engine::Entity*()> find, std::function<bool()> alive,
                           std::shared_ptr<engine::Drawing> drawing, std::function<void()> modified)
    : find_(std::move(find)), alive_(std::move(alive)), drawing_(std::move(drawing)), modified_(std::move(modified))
{
    if (const Entity* e = find_())
        registerMembers(*e);
}

engine::Entity& EntityObject::entity() const
{
    Entity* e = find_();
    if (!e)
        throw HostError(ErrDeleted, QStringLiteral("The Entity object has been deleted"));
    return *e;
}

void EntityObject::registerMembers(const Entity& made)
{
    readable(QStringLiteral("ObjectName"), [this] { return engine::entityObjectName(entity()); });
    readable(QStringLiteral("EntityName"), [this] { return engine::entityTypeName(entity()); });
    readable(QStringLiteral("Handle"), [this] { return engine::handleText(entity().properties.handle); });
    readable(QStringLiteral("Layer"), [this] { return entity().properties.layer; });
    readable(QStringLiteral("Color"), [this] { return colorNumber(entity().properties.color); });
    if (drawing_ && modified_) {
        writable(
            QStringLiteral("Layer"), [this] { return entity().properties.layer; },
            [this](const QVariant& value) {
                const QString name = toString(value);
                const engine::Layer* layer = drawing_->findLayer(name);
                if (!layer)
                    throw HostError(ErrNotFound, QStringLiteral("There is no layer named '%1'").arg(name));
                engine::dxf::setEntityLayer(*drawing_, entity(), layer->name);
                modified_();
            });
        writable(
            QStringLiteral("Color"), [this] { return colorNumber(entity().properties.color); },
            [this](const QVariant& value) {
                const qint64 index = toInteger(value);
                if (index < 0 || index > 256)
                    throw HostError(ErrRefused, QStringLiteral("Color must be a colour index from 0 to 256, not %1").arg(index));
                engine::dxf::setEntityColor(*drawing_, entity(), std::int16_t(index));
                modified_();
            });
    }
    readable(QStringLiteral("Linetype"), [this] {
        const QString& lt = entity().properties.linetype;
        return lt.isEmpty() ? QStringLiteral("ByLayer") : lt;
    });
    readable(QStringLiteral("Lineweight"), [this] { return int(entity().properties.lineweight); });
    readable(QStringLiteral("LinetypeScale"), [this] { return entity().properties.linetypeScale; });
    readable(QStringLiteral("Visible"), [this] { return entity().properties.visible; });

    auto geometry = [this](auto get) {
        return [this, get] { return get(entity()); };
    };
    if (made.as<engine::Line>()) {
        readable(QStringLiteral("StartPoint"), geometry([](const Entity& e) { return pointValue(kind<engine::Line>(e).start); }));
        readable(QStringLiteral("EndPoint"), geometry([](const Entity& e) { return pointValue(kind<engine::Line>(e).end); }));
    }
    if (made.as<engine::Circle>()) {
        readable(QStringLiteral("Center"), geometry([](const Entity& e) { return pointValue(kind<engine::Circle>(e).center); }));
        readable(QStringLiteral("Radius"), geometry([](const Entity& e) { return QVariant(kind<engine::Circle>(e).radius); }));
    }
    if (made.as<engine::Arc>()) {
        const auto arc = [](const Entity& e) { return kind<engine::Arc>(e); };
        readable(QStringLiteral("Center"), geometry([arc](const Entity& e) { return pointValue(arc(e).center); }));
        readable(QStringLiteral("Radius"), geometry([arc](const Entity& e) { return QVariant(arc(e).radius); }));
        readable(QStringLiteral("StartAngle"), geometry([arc](const Entity& e) { return QVariant(arc(e).startAngle); }));
        readable(QStringLiteral("EndAngle"), geometry([arc](const Entity& e) { return QVariant(arc(e).endAngle); }));
        readable(QStringLiteral("StartPoint"), geometry([arc](const Entity& e) {
            const engine::Arc a = arc(e);
            return pointValue(onCircle(a.center, a.radius, a.startAngle));
        }));
        readable(QStringLiteral("EndPoint"), geometry([arc](const Entity& e) {
            const engine::Arc a = arc(e);
            return pointValue(onCircle(a.center, a.radius, a.endAngle));
        }));
    }
    if (made.as<engine::Ellipse>()) {
        const auto el = [](const Entity& e) { return kind<engine::Ellipse>(e); };
        readable(QStringLiteral("Center"), geometry([el](const Entity& e) { return pointValue(el(e).center); }));
        readable(QStringLiteral("MajorAxis"), geometry([el](const Entity& e) { return pointValue(el(e).majorAxis); }));
        readable(QStringLiteral("RadiusRatio"), geometry([el](const Entity& e) { return QVariant(el(e).ratio); }));
        readable(QStringLiteral("StartPoint"), geometry([el](const Entity& e) {
            return pointValue(ellipsePoint(el(e), e.properties.extrusion, el(e).startParam));
        }));
        readable(QStringLiteral("EndPoint"), geometry([el](const Entity& e) {
            return pointValue(ellipsePoint(el(e), e.properties.extrusion, el(e).endParam));
        }));
        readable(QStringLiteral("StartParameter"), geometry([el](const Entity& e) { return QVariant(el(e).startParam); }));
        readable(QStringLiteral("EndParameter"), geometry([el](const Entity& e) { return QVariant(el(e).endParam); }));
        readable(QStringLiteral("StartAngle"), geometry([el](const Entity& e) {
            return QVariant(ellipseAngle(el(e).ratio, el(e).startParam));
        }));
        readable(QStringLiteral("EndAngle"), geometry([el](const Entity& e) {
            return QVariant(ellipseAngle(el(e).ratio, el(e).endParam));
        }));
    }
    if (!coordinatesOf(made).isEmpty() || made.as<engine::LwPolyline>() || made.as<engine::Polyline>())
        readable(QStringLiteral("Coordinates"), geometry([](const Entity& e) { return QVariant::fromValue(coordinatesOf(e)); }));
    if (made.as<engine::LwPolyline>())
        readable(QStringLiteral("Closed"), geometry([](const Entity& e) { return QVariant(kind<engine::LwPolyline>(e).closed); }));
    if (made.as<engine::Polyline>())
        readable(QStringLiteral("Closed"), geometry([](const Entity& e) { return QVariant(kind<engine::Polyline>(e).closed()); }));

    // Single-line text, attribute definitions and paragraph text.
    const auto textOf = [](const Entity& e) -> const engine::Text* {
        if (const auto* t = e.as<engine::Text>())
            return t;
        if (const auto* d = e.as<engine::AttributeDefinition>())
            return &d->attribute.text;
        return nullptr;
    };
    const auto text = [textOf](const Entity& e) {
        const engine::Text* t = textOf(e);
        if (!t)
            throw HostError(ErrDeleted, QStringLiteral("The Entity object has been deleted"));
        return t;
    };
    if (textOf(made)) {
        readable(QStringLiteral("TextString"), geometry([text](const Entity& e) { return QVariant(text(e)->value); }));
        readable(QStringLiteral("InsertionPoint"), geometry([text](const Entity& e) { return pointValue(text(e)->insertion); }));
        readable(QStringLiteral("Height"), geometry([text](const Entity& e) { return QVariant(text(e)->height); }));
        readable(QStringLiteral("Rotation"), geometry([text](const Entity& e) { return QVariant(text(e)->rotation); }));
        readable(QStringLiteral("StyleName"), geometry([text](const Entity& e) { return QVariant(text(e)->style); }));
    }
    if (made.as<engine::AttributeDefinition>())
        readable(QStringLiteral("TagString"), geometry([](const Entity& e) {
                     return QVariant(kind<engine::AttributeDefinition>(e).attribute.tag);
                 }));
    if (made.as<engine::MText>()) {
        const auto m = [](const Entity& e) { return &kind<engine::MText>(e); };
        readable(QStringLiteral("TextString"), geometry([m](const Entity& e) { return QVariant(m(e)->value); }));
        readable(QStringLiteral("InsertionPoint"), geometry([m](const Entity& e) { return pointValue(m(e)->insertion); }));
        readable(QStringLiteral("Height"), geometry([m](const Entity& e) { return QVariant(m(e)->height); }));
        readable(QStringLiteral("Rotation"), geometry([m](const Entity& e) {
            return QVariant(std::atan2(m(e)->xDirection.y, m(e)->xDirection.x));
        }));
        readable(QStringLiteral("StyleName"), geometry([m](const Entity& e) { return QVariant(m(e)->style); }));
    }
    if (made.as<engine::Insert>()) {
        const auto in = [](const Entity& e) { return &kind<engine::Insert>(e); };
        readable(QStringLiteral("Name"), geometry([in](const Entity& e) { return QVariant(in(e)->blockName); }));
        readable(QStringLiteral("InsertionPoint"), geometry([in](const Entity& e) { return pointValue(in(e)->insertion); }));
        readable(QStringLiteral("Rotation"), geometry([in](const Entity& e) { return QVariant(in(e)->rotation); }));
        readable(QStringLiteral("XScaleFactor"), geometry([in](const Entity& e) { return QVariant(in(e)->scale.x); }));
        readable(QStringLiteral("YScaleFactor"), geometry([in](const Entity& e) { return QVariant(in(e)->scale.y); }));
        readable(QStringLiteral("ZScaleFactor"), geometry([in](const Entity& e) { return QVariant(in(e)->scale.z); }));
        readable(QStringLiteral("HasAttributes"), geometry([in](const Entity& e) { return QVariant(!in(e)->attributes.empty()); }));
    }
}

} // namespace cadhost::server
