#include "model/entities.h"

namespace cadhost::engine {

namespace {

struct Names {
    const char* type;
    const char* object;
};

template <typename T> constexpr Names namesOf();
template <> constexpr Names namesOf<Line>() { return {"LINE", "AcDbLine"}; }
template <> constexpr Names namesOf<Circle>() { return {"CIRCLE", "AcDbCircle"}; }
template <> constexpr Names namesOf<Arc>() { return {"ARC", "AcDbArc"}; }
template <> constexpr Names namesOf<Ellipse>() { return {"ELLIPSE", "AcDbEllipse"}; }
template <> constexpr Names namesOf<Point>() { return {"POINT", "AcDbPoint"}; }
template <> constexpr Names namesOf<LwPolyline>() { return {"LWPOLYLINE", "AcDbPolyline"}; }
template <> constexpr Names namesOf<Polyline>() { return {"POLYLINE", "AcDb2dPolyline"}; }
template <> constexpr Names namesOf<Spline>() { return {"SPLINE", "AcDbSpline"}; }
template <> constexpr Names namesOf<Text>() { return {"TEXT", "AcDbText"}; }
template <> constexpr Names namesOf<AttributeDefinition>() { return {"ATTDEF", "AcDbAttributeDefinition"}; }
template <> constexpr Names namesOf<MText>() { return {"MTEXT", "AcDbMText"}; }
template <> constexpr Names namesOf<Insert>() { return {"INSERT", "AcDbBlockReference"}; }
template <> constexpr Names namesOf<Dimension>() { return {"DIMENSION", "AcDbDimension"}; }
template <> constexpr Names namesOf<Hatch>() { return {"HATCH", "AcDbHatch"}; }
template <> constexpr Names namesOf<Solid>() { return {"SOLID", "AcDbSolid"}; }
template <> constexpr Names namesOf<Trace>() { return {"TRACE", "AcDbTrace"}; }
template <> constexpr Names namesOf<Face3d>() { return {"3DFACE", "AcDbFace"}; }
template <> constexpr Names namesOf<Leader>() { return {"LEADER", "AcDbLeader"}; }
template <> constexpr Names namesOf<MLine>() { return {"MLINE", "AcDbMline"}; }
template <> constexpr Names namesOf<Viewport>() { return {"VIEWPORT", "AcDbViewport"}; }
template <> constexpr Names namesOf<Ray>() { return {"RAY", "AcDbRay"}; }
template <> constexpr Names namesOf<XLine>() { return {"XLINE", "AcDbXline"}; }

QString polylineObjectName(const Polyline& p)
{
    if (p.flags & Polyline::PolyfaceMesh)
        return QStringLiteral("AcDbPolyFaceMesh");
    if (p.flags & Polyline::PolygonMesh)
        return QStringLiteral("AcDbPolygonMesh");
    if (p.flags & Polyline::Is3d)
        return QStringLiteral("AcDb3dPolyline");
    return QStringLiteral("AcDb2dPolyline");
}

QString dimensionObjectName(const Dimension& d)
{
    switch (d.type & 0x0f) {
    case 0: return QStringLiteral("AcDbRotatedDimension");
    case 1: return QStringLiteral("AcDbAlignedDimension");
    case 2: return QStringLiteral("AcDb2LineAngularDimension");
    case 3: return QStringLiteral("AcDbDiametricDimension");
    case 4: return QStringLiteral("AcDbRadialDimension");
    case 5: return QStringLiteral("AcDb3PointAngularDimension");
    case 6: return QStringLiteral("AcDbOrdinateDimension");
    default: return QStringLiteral("AcDbDimension");
    }
}

} // namespace

QString entityTypeName(const Entity& entity)
{
    return std::visit(
        [](const auto& g) -> QString {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, UnknownEntity>)
                return g.typeName;
            else
                return QString::fromLatin1(namesOf<T>().type);
        },
        entity.geometry);
}

QString entityObjectName(const Entity& entity)
{
    return std::visit(
        [](const auto& g) -> QString {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, UnknownEntity>) {
                // AcDb followed by the type name in mixed case ("IMAGE" gives "AcDbImage").
                QString n = g.typeName.toLower();
                if (!n.isEmpty())
                    n[0] = n[0].toUpper();
                return QStringLiteral("AcDb") + n;
            } else if constexpr (std::is_same_v<T, Polyline>) {
                return polylineObjectName(g);
            } else if constexpr (std::is_same_v<T, Dimension>) {
                return dimensionObjectName(g);
            } else {
                return QString::fromLatin1(namesOf<T>().object);
            }
        },
        entity.geometry);
}

} // namespace cadhost::engine
