#include "object_specs.h"

#include "dimension_variables.h"

#include <array>

namespace cadhost::engine::dwg {

namespace {

using T = FieldType;
using R = Release;

constexpr FixedType kFixedTypes[] = {
    {1, "TEXT", true}, {2, "ATTRIB", true}, {3, "ATTDEF", true}, {4, "BLOCK", true}, {5, "ENDBLK", true},
    {6, "SEQEND", true}, {7, "INSERT", true}, {8, "MINSERT", true}, {10, "VERTEX_2D", true},
    {11, "VERTEX_3D", true}, {12, "VERTEX_MESH", true}, {13, "VERTEX_PFACE", true},
    {14, "VERTEX_PFACE_FACE", true}, {15, "POLYLINE_2D", true}, {16, "POLYLINE_3D", true}, {17, "ARC", true},
    {18, "CIRCLE", true}, {19, "LINE", true}, {20, "DIMENSION_ORDINATE", true}, {21, "DIMENSION_LINEAR", true},
    {22, "DIMENSION_ALIGNED", true}, {23, "DIMENSION_ANG3PT", true}, {24, "DIMENSION_ANG2LN", true},
    {25, "DIMENSION_RADIUS", true}, {26, "DIMENSION_DIAMETER", true}, {27, "POINT", true}, {28, "3DFACE", true},
    {29, "POLYLINE_PFACE", true}, {30, "POLYLINE_MESH", true}, {31, "SOLID", true}, {32, "TRACE", true},
    {33, "SHAPE", true}, {34, "VIEWPORT", true}, {35, "ELLIPSE", true}, {36, "SPLINE", true},
    {37, "REGION", true}, {38, "3DSOLID", true}, {39, "BODY", true}, {40, "RAY", true}, {41, "XLINE", true},
    {42, "DICTIONARY", false}, {43, "OLEFRAME", true}, {44, "MTEXT", true}, {45, "LEADER", true},
    {46, "TOLERANCE", true}, {47, "MLINE", true}, {48, "BLOCK_CONTROL", false}, {49, "BLOCK_HEADER", false},
    {50, "LAYER_CONTROL", false}, {51, "LAYER", false}, {52, "STYLE_CONTROL", false}, {53, "STYLE", false},
    {56, "LTYPE_CONTROL", false}, {57, "LTYPE", false}, {60, "VIEW_CONTROL", false}, {61, "VIEW", false},
    {62, "UCS_CONTROL", false}, {63, "UCS", false}, {64, "VPORT_CONTROL", false}, {65, "VPORT", false},
    {66, "APPID_CONTROL", false}, {67, "APPID", false}, {68, "DIMSTYLE_CONTROL", false}, {69, "DIMSTYLE", false},
    {70, "VP_ENT_HDR_CONTROL", false}, {71, "VP_ENT_HDR", false}, {72, "GROUP", false},
    {73, "MLINESTYLE", false}, {74, "OLE2FRAME", true}, {76, "LONG_TRANSACTION", true},
    {77, "LWPOLYLINE", true}, {78, "HATCH", true}, {79, "XRECORD", false}, {80, "ACDBPLACEHOLDER", false},
    {81, "VBA_PROJECT", false}, {82, "LAYOUT", false},
};

// --- conditions -----------------------------------------------------------

bool textHasElevation(const Fields& f) { return !(f.integer("dataFlags") & 0x01); }
bool textHasAlignment(const Fields& f) { return !(f.integer("dataFlags") & 0x02); }
bool textHasOblique(const Fields& f) { return !(f.integer("dataFlags") & 0x04); }
bool textHasRotation(const Fields& f) { return !(f.integer("dataFlags") & 0x08); }
bool textHasWidth(const Fields& f) { return !(f.integer("dataFlags") & 0x10); }
bool textHasGeneration(const Fields& f) { return !(f.integer("dataFlags") & 0x20); }
bool textHasHorizontal(const Fields& f) { return !(f.integer("dataFlags") & 0x40); }
bool textHasVertical(const Fields& f) { return !(f.integer("dataFlags") & 0x80); }
bool hasAttributes(const Fields& f) { return f.integer("hasAttribs") != 0; }
bool lwConstWidth(const Fields& f) { return f.integer("flag") & 4; }
bool lwElevation(const Fields& f) { return f.integer("flag") & 8; }
bool lwThickness(const Fields& f) { return f.integer("flag") & 2; }
bool lwNormal(const Fields& f) { return f.integer("flag") & 1; }
bool lwBulges(const Fields& f) { return f.integer("flag") & 16; }
bool lwIds(const Fields& f) { return f.integer("flag") & 1024; }
bool lwWidths(const Fields& f) { return f.integer("flag") & 32; }
bool splineByFit(const Fields& f) { return f.integer("scenario") == 2; }
bool splineByControl(const Fields& f) { return f.integer("scenario") == 1; }
bool splineWeighted(const Fields& f) { return f.integer("weighted") != 0; }
bool blockOwnsList(const Fields& f) { return !f.integer("isXref") && !f.integer("isOverlay"); }
bool mtextBackground(const Fields& f) { return f.integer("backgroundFlags") & 1; }
bool mtextNotAnnotative(const Fields& f) { return f.integer("notAnnotative") != 0; }
bool mtextColumns(const Fields& f) { return mtextNotAnnotative(f) && f.integer("columnType") != 0; }
bool mtextColumnHeights(const Fields& f)
{
    return mtextColumns(f) && !f.integer("autoHeight") && f.integer("columnType") == 2;
}
bool mtextBackground2007(const Fields& f) { return f.integer("backgroundFlags") & 0x11; }

// --- custom readers for layouts rows cannot say ---------------------------

// 2000 and later store the end point's coordinates as defaults from the start's.
void readLineEnds(FieldSource& src, Fields& out)
{
    BitReader& d = src.data;
    bool zZero = d.readBit();
    Point3 a, b;
    a.x = d.readRD();
    b.x = d.readDD(a.x);
    a.y = d.readRD();
    b.y = d.readDD(a.y);
    if (!zZero) {
        a.z = d.readRD();
        b.z = d.readDD(a.z);
    }
    out.add("start", FieldValue::ofPoint(a));
    out.add("end", FieldValue::ofPoint(b));
}

void readFaceCorners(FieldSource& src, Fields& out)
{
    BitReader& d = src.data;
    bool noFlags = d.readBit();
    bool zZero = d.readBit();
    Point3 c[4];
    c[0].x = d.readRD();
    c[0].y = d.readRD();
    if (!zZero)
        c[0].z = d.readRD();
    for (int i = 1; i < 4; ++i) {
        c[i].x = d.readDD(c[i - 1].x);
        c[i].y = d.readDD(c[i - 1].y);
        c[i].z = d.readDD(c[i - 1].z);
    }
    static constexpr std::string_view names[] = {"corner1", "corner2", "corner3", "corner4"};
    for (int i = 0; i < 4; ++i)
        out.add(names[i], FieldValue::ofPoint(c[i]));
    out.add("invisibleEdges", FieldValue::ofInt(noFlags ? 0 : d.readBS()));
}

void readInsertScale(FieldSource& src, Fields& out)
{
    BitReader& d = src.data;
    Point3 s{1, 1, 1};
    switch (d.readBB()) {
    case 3: break;
    case 1:
        s.y = d.readDD(1.0);
        s.z = d.readDD(1.0);
        break;
    case 2:
        s.x = d.readRD();
        s.y = s.z = s.x;
        break;
    default:
        s.x = d.readRD();
        s.y = d.readDD(s.x);
        s.z = d.readDD(s.x);
        break;
    }
    out.add("scale", FieldValue::ofPoint(s));
}

// A negative start width stands for equal start and end widths.
void readVertexWidths(FieldSource& src, Fields& out)
{
    FieldValue start;
    start.kind = FieldValue::Kind::Real;
    start.r = src.data.readBD();
    FieldValue end = start;
    if (start.r < 0) {
        start.r = end.r = -start.r;
    } else {
        end.r = src.data.readBD();
    }
    out.add("startWidth", std::move(start));
    out.add("endWidth", std::move(end));
}

void readLwPoints(FieldSource& src, Fields& out)
{
    std::int64_t n = out.integer("numPoints");
    if (n < 0 || std::uint64_t(n) * 2 > src.data.remaining())
        throw DecodeError("the polyline's point count " + std::to_string(n) + " exceeds its data");
    FieldValue v;
    v.kind = FieldValue::Kind::List;
    Point3 prev;
    for (std::int64_t i = 0; i < n; ++i) {
        Point3 p;
        if (src.release() < Release::R2000 || i == 0) {
            p = src.data.read2RD();
        } else {
            p.x = src.data.readDD(prev.x);
            p.y = src.data.readDD(prev.y);
        }
        prev = p;
        Fields item;
        item.add("point", FieldValue::ofPoint(p));
        v.list.push_back(std::move(item));
    }
    out.add("points", std::move(v));
}

// The number of inserts is not stored: a run of non-zero bytes ends with zero.
void readInsertCount(FieldSource& src, Fields& out)
{
    std::int64_t count = 0;
    while (src.data.readRC() != 0)
        ++count;
    out.add("insertCount", FieldValue::ofInt(count));
}

// 2007 and later keep the text area only when some dash has text.
void readLinetypeTextArea(FieldSource& src, Fields& out)
{
    bool hasText = false;
    for (const Fields& dash : out.list("dashes"))
        hasText = hasText || (dash.integer("shapeFlag") & 2);
    if (src.release() < Release::R2007)
        src.data.skipBits(256 * 8);
    else if (hasText)
        src.data.skipBits(512 * 8);
}

// 2013 and later derive the spline's kind from two flag fields.
void readSplineScenario(FieldSource& src, Fields& out)
{
    std::int64_t scenario = src.data.readBL();
    if (src.release() >= Release::R2013) {
        std::int64_t flags = src.data.readBL();
        std::int64_t knotParam = src.data.readBL();
        if (flags & 1)
            scenario = 2;
        if (knotParam == 15)
            scenario = 1;
    }
    out.add("scenario", FieldValue::ofInt(scenario));
}

// --- entity tables ----------------------------------------------------------

constexpr FieldSpec kLine[] = {
    field("start", T::P3BD).until(R::R14),
    field("end", T::P3BD).until(R::R14),
    custom("ends", readLineEnds).since(R::R2000),
    field("thickness", T::BT),
    field("extrusion", T::BE),
};

constexpr FieldSpec kCircle[] = {
    field("center", T::P3BD), field("radius", T::BD), field("thickness", T::BT), field("extrusion", T::BE),
};

constexpr FieldSpec kArc[] = {
    field("center", T::P3BD),    field("radius", T::BD),     field("thickness", T::BT),
    field("extrusion", T::BE),   field("startAngle", T::BD), field("endAngle", T::BD),
};

constexpr FieldSpec kPoint[] = {
    field("x", T::BD),          field("y", T::BD),          field("z", T::BD),
    field("thickness", T::BT),  field("extrusion", T::BE),  field("xAxisAngle", T::BD),
};

constexpr FieldSpec kEllipse[] = {
    field("center", T::P3BD),   field("majorAxis", T::P3BD), field("extrusion", T::P3BD),
    field("ratio", T::BD),      field("startParam", T::BD),  field("endParam", T::BD),
};

constexpr FieldSpec kRay[] = {field("base", T::P3BD), field("direction", T::P3BD)};

constexpr FieldSpec kSolid[] = {
    field("thickness", T::BT), field("elevation", T::BD), field("corner1", T::P2RD), field("corner2", T::P2RD),
    field("corner3", T::P2RD), field("corner4", T::P2RD), field("extrusion", T::BE),
};

constexpr FieldSpec kFace[] = {
    field("corner1", T::P3BD).until(R::R14),       field("corner2", T::P3BD).until(R::R14),
    field("corner3", T::P3BD).until(R::R14),       field("corner4", T::P3BD).until(R::R14),
    field("invisibleEdges", T::BS).until(R::R14),  custom("corners", readFaceCorners).since(R::R2000),
};

// TEXT, ATTRIB and ATTDEF share the text part.
#define TEXT_FIELDS                                                                                           \
    field("elevation", T::BD).until(R::R14), field("insertion", T::P2RD).until(R::R14),                       \
        field("alignment", T::P2RD).until(R::R14), field("extrusion", T::P3BD).until(R::R14),                 \
        field("thickness", T::BD).until(R::R14), field("oblique", T::BD).until(R::R14),                       \
        field("rotation", T::BD).until(R::R14), field("height", T::BD).until(R::R14),                         \
        field("widthFactor", T::BD).until(R::R14), field("value", T::TV).until(R::R14),                       \
        field("generation", T::BS).until(R::R14), field("horizontal", T::BS).until(R::R14),                   \
        field("vertical", T::BS).until(R::R14), field("dataFlags", T::RC).since(R::R2000),                    \
        field("elevation", T::RD).since(R::R2000).when(textHasElevation),                                     \
        field("insertion", T::P2RD).since(R::R2000),                                                          \
        defaulted("alignment", T::P2DD, "insertion").since(R::R2000).when(textHasAlignment),                  \
        field("extrusion", T::BE).since(R::R2000), field("thickness", T::BT).since(R::R2000),                 \
        field("oblique", T::RD).since(R::R2000).when(textHasOblique),                                         \
        field("rotation", T::RD).since(R::R2000).when(textHasRotation),                                       \
        field("height", T::RD).since(R::R2000),                                                               \
        field("widthFactor", T::RD).since(R::R2000).when(textHasWidth),                                       \
        field("value", T::TV).since(R::R2000),                                                                \
        field("generation", T::BS).since(R::R2000).when(textHasGeneration),                                   \
        field("horizontal", T::BS).since(R::R2000).when(textHasHorizontal),                                   \
        field("vertical", T::BS).since(R::R2000).when(textHasVertical)

constexpr FieldSpec kText[] = {TEXT_FIELDS, field("style", T::H)};

constexpr FieldSpec kAttrib[] = {
    TEXT_FIELDS,
    field("version", T::RC).only(R::R2010, R::R2013),
    field("tag", T::TV),
    field("fieldLength", T::BS),
    field("flags", T::RC),
    field("lockPosition", T::B).since(R::R2007),
    field("style", T::H),
};

constexpr FieldSpec kAttdef[] = {
    TEXT_FIELDS,
    field("version", T::RC).only(R::R2010, R::R2013),
    field("tag", T::TV),
    field("fieldLength", T::BS),
    field("flags", T::RC),
    field("lockPosition", T::B).since(R::R2007),
    field("version2", T::RC).since(R::R2010),
    field("prompt", T::TV),
    field("style", T::H),
};
#undef TEXT_FIELDS

constexpr FieldSpec kBlock[] = {field("name", T::TV)};

constexpr FieldSpec kInsert[] = {
    field("insertion", T::P3BD),
    field("scale", T::P3BD).until(R::R14),
    custom("scale", readInsertScale).since(R::R2000),
    field("rotation", T::BD),
    field("extrusion", T::P3BD),
    field("hasAttribs", T::B),
    field("ownedCount", T::BL).since(R::R2004).when(hasAttributes),
    field("block", T::H),
    field("firstAttrib", T::H).until(R::R2000).when(hasAttributes),
    field("lastAttrib", T::H).until(R::R2000).when(hasAttributes),
    handles("attribs", "ownedCount").since(R::R2004).when(hasAttributes),
    field("seqend", T::H).when(hasAttributes),
};

constexpr FieldSpec kMInsert[] = {
    field("insertion", T::P3BD),
    field("scale", T::P3BD).until(R::R14),
    custom("scale", readInsertScale).since(R::R2000),
    field("rotation", T::BD),
    field("extrusion", T::P3BD),
    field("hasAttribs", T::B),
    field("ownedCount", T::BL).since(R::R2004).when(hasAttributes),
    field("columns", T::BS),
    field("rows", T::BS),
    field("columnSpacing", T::BD),
    field("rowSpacing", T::BD),
    field("block", T::H),
    field("firstAttrib", T::H).until(R::R2000).when(hasAttributes),
    field("lastAttrib", T::H).until(R::R2000).when(hasAttributes),
    handles("attribs", "ownedCount").since(R::R2004).when(hasAttributes),
    field("seqend", T::H).when(hasAttributes),
};

constexpr FieldSpec kVertex2d[] = {
    field("flags", T::RC),
    field("point", T::P3BD),
    custom("widths", readVertexWidths),
    field("bulge", T::BD),
    field("vertexId", T::BL).since(R::R2010),
    field("tangentDir", T::BD),
};

constexpr FieldSpec kVertex3d[] = {field("flags", T::RC), field("point", T::P3BD)};

constexpr FieldSpec kFaceRecord[] = {
    field("index1", T::BS), field("index2", T::BS), field("index3", T::BS), field("index4", T::BS),
};

// The vertices of old-style polylines: a first/last pair, or from 2004 a list.
#define POLYLINE_OWNED                                                                                        \
    field("ownedCount", T::BL).since(R::R2004), field("firstVertex", T::H).until(R::R2000),                   \
        field("lastVertex", T::H).until(R::R2000), handles("vertices", "ownedCount").since(R::R2004),         \
        field("seqend", T::H)

constexpr FieldSpec kPolyline2d[] = {
    field("flags", T::BS),     field("curveType", T::BS), field("startWidth", T::BD),
    field("endWidth", T::BD),  field("thickness", T::BT), field("elevation", T::BD),
    field("extrusion", T::BE), POLYLINE_OWNED,
};

constexpr FieldSpec kPolyline3d[] = {
    field("splineFlags", T::RC), field("closedFlags", T::RC), POLYLINE_OWNED,
};

constexpr FieldSpec kPolyface[] = {
    field("numVertices", T::BS), field("numFaces", T::BS), POLYLINE_OWNED,
};

constexpr FieldSpec kMesh[] = {
    field("flags", T::BS),    field("curveType", T::BS), field("mCount", T::BS),
    field("nCount", T::BS),   field("mDensity", T::BS),  field("nDensity", T::BS),
    POLYLINE_OWNED,
};
#undef POLYLINE_OWNED

constexpr FieldSpec kBulge[] = {field("bulge", T::BD)};
constexpr FieldSpec kVertexId[] = {field("id", T::BL)};
constexpr FieldSpec kWidth[] = {field("start", T::BD), field("end", T::BD)};

constexpr FieldSpec kLwPolyline[] = {
    field("flag", T::BS),
    field("constWidth", T::BD).when(lwConstWidth),
    field("elevation", T::BD).when(lwElevation),
    field("thickness", T::BD).when(lwThickness),
    field("extrusion", T::P3BD).when(lwNormal),
    field("numPoints", T::BL),
    field("numBulges", T::BL).when(lwBulges),
    field("numIds", T::BL).since(R::R2010).when(lwIds),
    field("numWidths", T::BL).when(lwWidths),
    custom("points", readLwPoints),
    repeat("bulges", "numBulges", kBulge).when(lwBulges),
    repeat("ids", "numIds", kVertexId).since(R::R2010).when(lwIds),
    repeat("widths", "numWidths", kWidth).when(lwWidths),
};

constexpr FieldSpec kKnot[] = {field("knot", T::BD)};
constexpr FieldSpec kControlPoint[] = {field("point", T::P3BD), field("weight", T::BD).when(splineWeighted)};
constexpr FieldSpec kFitPoint[] = {field("point", T::P3BD)};

// Control points carry weights only when the spline says so: the flag is
// copied into each item before its rows are read.
void readControlPoints(FieldSource& src, Fields& out)
{
    std::int64_t n = out.integer("numControl");
    bool weighted = out.integer("weighted") != 0;
    if (n < 0 || std::uint64_t(n) * 6 > src.data.remaining())
        throw DecodeError("the spline's control point count " + std::to_string(n) + " exceeds its data");
    FieldValue v;
    v.kind = FieldValue::Kind::List;
    for (std::int64_t i = 0; i < n; ++i) {
        Fields item;
        item.add("weighted", FieldValue::ofInt(weighted));
        readFields(kControlPoint, src, item);
        v.list.push_back(std::move(item));
    }
    out.add("controlPoints", std::move(v));
}

constexpr FieldSpec kSpline[] = {
    custom("scenario", readSplineScenario),
    field("degree", T::BL),
    field("fitTolerance", T::BD).when(splineByFit),
    field("startTangent", T::P3BD).when(splineByFit),
    field("endTangent", T::P3BD).when(splineByFit),
    field("numFit", T::BL).when(splineByFit),
    field("rational", T::B).when(splineByControl),
    field("closed", T::B).when(splineByControl),
    field("periodic", T::B).when(splineByControl),
    field("knotTolerance", T::BD).when(splineByControl),
    field("controlTolerance", T::BD).when(splineByControl),
    field("numKnots", T::BL).when(splineByControl),
    field("numControl", T::BL).when(splineByControl),
    field("weighted", T::B).when(splineByControl),
    repeat("knots", "numKnots", kKnot).when(splineByControl),
    custom("controlPoints", readControlPoints).when(splineByControl),
    repeat("fitPoints", "numFit", kFitPoint).when(splineByFit),
};

constexpr FieldSpec kColumnHeight[] = {field("height", T::BD)};

constexpr FieldSpec kMText[] = {
    field("insertion", T::P3BD),
    field("extrusion", T::P3BD),
    field("xDirection", T::P3BD),
    field("rectangleWidth", T::BD),
    field("rectangleHeight", T::BD).since(R::R2007),
    field("height", T::BD),
    field("attachment", T::BS),
    field("drawingDirection", T::BS),
    field("extentsHeight", T::BD),
    field("extentsWidth", T::BD),
    field("value", T::TV),
    field("lineSpacingStyle", T::BS).since(R::R2000),
    field("lineSpacing", T::BD).since(R::R2000),
    field("unknownBit", T::B).since(R::R2000),
    field("backgroundFlags", T::BL).since(R::R2004),
    field("backgroundScale", T::BL).only(R::R2004, R::R2004).when(mtextBackground),
    field("backgroundColour", T::CMC).only(R::R2004, R::R2004).when(mtextBackground),
    field("backgroundTransparency", T::BL).only(R::R2004, R::R2004).when(mtextBackground),
    field("backgroundScale", T::BL).since(R::R2007).when(mtextBackground2007),
    field("backgroundColour", T::CMC).since(R::R2007).when(mtextBackground2007),
    field("backgroundTransparency", T::BL).since(R::R2007).when(mtextBackground2007),
    // 2018 repeats the geometry for annotative use, with text columns.
    field("notAnnotative", T::B).since(R::R2018),
    field("annotationVersion", T::BS).since(R::R2018).when(mtextNotAnnotative),
    field("annotationDefault", T::B).since(R::R2018).when(mtextNotAnnotative),
    field("annotationApp", T::H).since(R::R2018).when(mtextNotAnnotative),
    field("annotationAttachment", T::BL).since(R::R2018).when(mtextNotAnnotative),
    field("annotationXDirection", T::P3BD).since(R::R2018).when(mtextNotAnnotative),
    field("annotationInsertion", T::P3BD).since(R::R2018).when(mtextNotAnnotative),
    field("annotationRectWidth", T::BD).since(R::R2018).when(mtextNotAnnotative),
    field("annotationRectHeight", T::BD).since(R::R2018).when(mtextNotAnnotative),
    field("annotationExtentsWidth", T::BD).since(R::R2018).when(mtextNotAnnotative),
    field("annotationExtentsHeight", T::BD).since(R::R2018).when(mtextNotAnnotative),
    field("columnType", T::BS).since(R::R2018).when(mtextNotAnnotative),
    field("numColumnHeights", T::BL).since(R::R2018).when(mtextColumns),
    field("columnWidth", T::BD).since(R::R2018).when(mtextColumns),
    field("gutter", T::BD).since(R::R2018).when(mtextColumns),
    field("autoHeight", T::B).since(R::R2018).when(mtextColumns),
    field("flowReversed", T::B).since(R::R2018).when(mtextColumns),
    repeat("columnHeights", "numColumnHeights", kColumnHeight).since(R::R2018).when(mtextColumnHeights),
    field("style", T::H),
};

// The part every dimension shares, then each kind's points.
#define DIMENSION_COMMON                                                                                      \
    field("version", T::RC).since(R::R2010), field("extrusion", T::P3BD), field("textMidpoint", T::P2RD),     \
        field("elevation", T::BD), field("flags1", T::RC), field("text", T::TV),                             \
        field("textRotation", T::BD), field("horizontalDir", T::BD), field("insScale", T::P3BD),             \
        field("insRotation", T::BD), field("attachment", T::BS).since(R::R2000),                             \
        field("lineSpacingStyle", T::BS).since(R::R2000), field("lineSpacing", T::BD).since(R::R2000),       \
        field("measurement", T::BD).since(R::R2000), field("unknownBit", T::B).since(R::R2007),              \
        field("flipArrow1", T::B).since(R::R2007), field("flipArrow2", T::B).since(R::R2007),                \
        field("blockInsertion", T::P2RD)
#define DIMENSION_HANDLES field("dimstyle", T::H), field("block", T::H)

constexpr FieldSpec kDimOrdinate[] = {
    DIMENSION_COMMON, field("defPoint", T::P3BD), field("point13", T::P3BD), field("point14", T::P3BD),
    field("flags2", T::RC), DIMENSION_HANDLES,
};
constexpr FieldSpec kDimLinear[] = {
    DIMENSION_COMMON, field("point13", T::P3BD), field("point14", T::P3BD), field("defPoint", T::P3BD),
    field("extLineRotation", T::BD), field("rotation", T::BD), DIMENSION_HANDLES,
};
constexpr FieldSpec kDimAligned[] = {
    DIMENSION_COMMON, field("point13", T::P3BD), field("point14", T::P3BD), field("defPoint", T::P3BD),
    field("extLineRotation", T::BD), DIMENSION_HANDLES,
};
constexpr FieldSpec kDimAng3pt[] = {
    DIMENSION_COMMON, field("defPoint", T::P3BD), field("point13", T::P3BD), field("point14", T::P3BD),
    field("point15", T::P3BD), DIMENSION_HANDLES,
};
constexpr FieldSpec kDimAng2ln[] = {
    DIMENSION_COMMON, field("point16", T::P2RD), field("point13", T::P3BD), field("point14", T::P3BD),
    field("point15", T::P3BD), field("defPoint", T::P3BD), DIMENSION_HANDLES,
};
constexpr FieldSpec kDimRadial[] = {
    DIMENSION_COMMON, field("defPoint", T::P3BD), field("point15", T::P3BD), field("leaderLength", T::BD),
    DIMENSION_HANDLES,
};
#undef DIMENSION_COMMON
#undef DIMENSION_HANDLES

constexpr FieldSpec kLeaderPoint[] = {field("point", T::P3BD)};
// Only the path is read; the annotation placement that follows varies too
// much between releases to be trusted.
constexpr FieldSpec kLeader[] = {
    field("unknownBit", T::B),
    field("pathType", T::BS),
    field("annotationType", T::BS),
    field("numPoints", T::BL),
    repeat("points", "numPoints", kLeaderPoint),
    field("origin", T::P3BD),
    field("extrusion", T::P3BD),
    field("xDirection", T::P3BD),
    field("blockOffset", T::P3BD),
    field("endProjection", T::P3BD).only(R::R14, R::R2007),
    field("dimensionGap", T::BD).until(R::R14),
    field("boxHeight", T::BD),
    field("boxWidth", T::BD),
    field("hookLineOnXDirection", T::B),
    field("arrowheadOn", T::B),
    field("arrowheadType", T::BS),
    field("arrowheadSize", T::BD).until(R::R14),
    field("unknownBit2", T::B).until(R::R14),
    field("unknownBit3", T::B).until(R::R14),
    field("unknownShort", T::BS).until(R::R14),
    field("byBlockColour", T::BS).until(R::R14),
    field("hookLine", T::B),
    field("unknownBit4", T::B),
    field("annotation", T::H),
    field("dimensionStyle", T::H),
};

// Each vertex holds, for every element of the multiline's style (their
// count is the multiline's own), the element's parameters and its area fill
// parameters.
constexpr FieldSpec kReal[] = {field("value", T::BD)};
constexpr FieldSpec kMultilineElementParams[] = {
    field("numParams", T::BS),
    repeat("params", "numParams", kReal),
    field("numFillParams", T::BS),
    repeat("fillParams", "numFillParams", kReal),
};
constexpr FieldSpec kMultilineVertex[] = {
    field("position", T::P3BD),
    field("direction", T::P3BD),
    field("miter", T::P3BD),
    repeat("elements", "numElements", kMultilineElementParams),
};

constexpr FieldSpec kMLine[] = {
    field("scale", T::BD),
    field("justification", T::RC),
    field("base", T::P3BD),
    field("extrusion", T::P3BD),
    field("flags", T::BS),
    field("numElements", T::RC),
    field("numVertices", T::BS),
    repeat("vertices", "numVertices", kMultilineVertex),
    field("style", T::H),
};

constexpr FieldSpec kViewport[] = {
    field("center", T::P3BD),
    field("width", T::BD),
    field("height", T::BD),
    field("viewTarget", T::P3BD).since(R::R2000),
    field("viewDirection", T::P3BD).since(R::R2000),
    field("twist", T::BD).since(R::R2000),
    field("viewHeight", T::BD).since(R::R2000),
    field("lensLength", T::BD).since(R::R2000),
    field("frontClip", T::BD).since(R::R2000),
    field("backClip", T::BD).since(R::R2000),
    field("snapAngle", T::BD).since(R::R2000),
    field("viewCenter", T::P2RD).since(R::R2000),
    field("snapBase", T::P2RD).since(R::R2000),
    field("snapSpacing", T::P2RD).since(R::R2000),
    field("gridSpacing", T::P2RD).since(R::R2000),
    field("circleZoom", T::BS).since(R::R2000),
    field("gridMajor", T::BS).since(R::R2007),
    field("numFrozen", T::BL).since(R::R2000),
    field("statusFlags", T::BL).since(R::R2000),
    field("styleSheet", T::TV).since(R::R2000),
    field("renderMode", T::RC).since(R::R2000),
    field("ucsAtOrigin", T::B).since(R::R2000),
    field("ucsPerViewport", T::B).since(R::R2000),
    field("ucsOrigin", T::P3BD).since(R::R2000),
    field("ucsX", T::P3BD).since(R::R2000),
    field("ucsY", T::P3BD).since(R::R2000),
    field("ucsElevation", T::BD).since(R::R2000),
    field("ucsOrthoType", T::BS).since(R::R2000),
    field("shadePlotMode", T::BS).since(R::R2004),
    field("defaultLights", T::B).since(R::R2007),
    field("lightingType", T::RC).since(R::R2007),
    field("brightness", T::BD).since(R::R2007),
    field("contrast", T::BD).since(R::R2007),
    field("ambientColour", T::CMC).since(R::R2007),
    field("entityHeader", T::H).until(R::R14),
    handles("frozenLayers", "numFrozen").since(R::R2000),
    field("clipBoundary", T::H).since(R::R2000),
};

// A list of n records, each filled by `item`.
template <typename Item>
FieldValue listOf(std::int64_t n, Item item)
{
    FieldValue v;
    v.kind = FieldValue::Kind::List;
    for (std::int64_t i = 0; i < n; ++i) {
        Fields record;
        item(record);
        v.list.push_back(std::move(record));
    }
    return v;
}

// A hatch boundary path: edges of four kinds, or a polyline. The branches
// depend on the path's own flags and each edge's kind, so a reader walks them.
void readHatchPaths(FieldSource& src, Fields& out)
{
    BitReader& d = src.data;
    std::int64_t n = out.integer("numPaths");
    if (n < 0 || std::uint64_t(n) * 8 > d.remaining())
        throw DecodeError("the hatch's path count " + std::to_string(n) + " exceeds its data");
    auto count = [&](const char* what) {
        std::int64_t c = d.readBL();
        if (c < 0 || std::uint64_t(c) > d.remaining())
            throw DecodeError(std::string("the hatch's ") + what + " count " + std::to_string(c) + " exceeds its data");
        return c;
    };
    FieldValue paths;
    paths.kind = FieldValue::Kind::List;
    bool derived = false;
    for (std::int64_t i = 0; i < n; ++i) {
        Fields path;
        std::int64_t flag = d.readBL();
        derived = derived || (flag & 4);
        path.add("flag", FieldValue::ofInt(flag));
        FieldValue items;
        items.kind = FieldValue::Kind::List;
        if (!(flag & 2)) {
            std::int64_t edges = count("edge");
            for (std::int64_t e = 0; e < edges; ++e) {
                Fields edge;
                int kind = d.readRC();
                edge.add("kind", FieldValue::ofInt(kind));
                switch (kind) {
                case 1:
                    edge.add("start", FieldValue::ofPoint(d.read2RD()));
                    edge.add("end", FieldValue::ofPoint(d.read2RD()));
                    break;
                case 2:
                    edge.add("start", FieldValue::ofPoint(d.read2RD()));
                    edge.add("radius", FieldValue::ofReal(d.readBD()));
                    edge.add("startAngle", FieldValue::ofReal(d.readBD()));
                    edge.add("endAngle", FieldValue::ofReal(d.readBD()));
                    edge.add("ccw", FieldValue::ofInt(d.readBit()));
                    break;
                case 3:
                    edge.add("start", FieldValue::ofPoint(d.read2RD()));
                    edge.add("end", FieldValue::ofPoint(d.read2RD()));
                    edge.add("radius", FieldValue::ofReal(d.readBD()));
                    edge.add("startAngle", FieldValue::ofReal(d.readBD()));
                    edge.add("endAngle", FieldValue::ofReal(d.readBD()));
                    edge.add("ccw", FieldValue::ofInt(d.readBit()));
                    break;
                case 4: {
                    edge.add("degree", FieldValue::ofInt(d.readBL()));
                    bool rational = d.readBit();
                    edge.add("rational", FieldValue::ofInt(rational));
                    edge.add("periodic", FieldValue::ofInt(d.readBit()));
                    std::int64_t knots = count("knot");
                    std::int64_t controls = count("control point");
                    edge.add("knots", listOf(knots, [&](Fields& knot) { knot.add("knot", FieldValue::ofReal(d.readBD())); }));
                    edge.add("controlPoints", listOf(controls, [&](Fields& control) {
                                 control.add("point", FieldValue::ofPoint(d.read2RD()));
                                 if (rational)
                                     control.add("weight", FieldValue::ofReal(d.readBD()));
                             }));
                    if (src.release() >= Release::R2010) {
                        std::int64_t fits = count("fit point");
                        edge.add("fitPoints",
                                 listOf(fits, [&](Fields& fit) { fit.add("point", FieldValue::ofPoint(d.read2RD())); }));
                        if (fits > 0) {
                            edge.add("startTangent", FieldValue::ofPoint(d.read2RD()));
                            edge.add("endTangent", FieldValue::ofPoint(d.read2RD()));
                        }
                    }
                    break;
                }
                default:
                    throw DecodeError("the hatch has an edge of unknown kind " + std::to_string(kind));
                }
                items.list.push_back(std::move(edge));
            }
            path.add("edges", std::move(items));
        } else {
            bool bulges = d.readBit();
            path.add("closed", FieldValue::ofInt(d.readBit()));
            path.add("vertices", listOf(count("vertex"), [&](Fields& vertex) {
                         vertex.add("point", FieldValue::ofPoint(d.read2RD()));
                         if (bulges)
                             vertex.add("bulge", FieldValue::ofReal(d.readBD()));
                     }));
        }
        std::int64_t boundaries = count("boundary object");
        path.add("numBoundaryObjects", FieldValue::ofInt(boundaries));
        paths.list.push_back(std::move(path));
    }
    out.add("paths", std::move(paths));
    out.add("hasDerived", FieldValue::ofInt(derived));
}

// The boundary objects' handles follow in the handle stream, path by path.
void readHatchBoundaryHandles(FieldSource& src, Fields& out)
{
    for (const Fields& path : out.list("paths")) {
        std::int64_t n = path.integer("numBoundaryObjects");
        if (std::uint64_t(n) * 8 > src.handles.remaining())
            throw DecodeError("the hatch's boundary handles exceed its handle data");
        for (std::int64_t i = 0; i < n; ++i)
            src.readHandle();
    }
}

bool hatchHasPattern(const Fields& f) { return !f.integer("solid"); }
bool hatchHasDerived(const Fields& f) { return f.integer("hasDerived") != 0; }

constexpr FieldSpec kGradientColour[] = {
    field("unknownDouble", T::BD), field("unknownShort", T::BS), field("rgb", T::BL), field("colourByte", T::RC),
};
constexpr FieldSpec kDashLength[] = {field("length", T::BD)};
constexpr FieldSpec kPatternLine[] = {
    field("angle", T::BD),    field("base", T::P2BD),         field("offset", T::P2BD),
    field("numDashes", T::BS), repeat("dashes", "numDashes", kDashLength),
};
constexpr FieldSpec kSeedPoint[] = {field("point", T::P2RD)};

constexpr FieldSpec kHatch[] = {
    field("gradient", T::BL).since(R::R2004),
    field("gradientReserved", T::BL).since(R::R2004),
    field("gradientAngle", T::BD).since(R::R2004),
    field("gradientShift", T::BD).since(R::R2004),
    field("gradientSingleColour", T::BL).since(R::R2004),
    field("gradientTint", T::BD).since(R::R2004),
    field("numGradientColours", T::BL).since(R::R2004),
    repeat("gradientColours", "numGradientColours", kGradientColour).since(R::R2004),
    field("gradientName", T::TV).since(R::R2004),
    field("elevation", T::BD),
    field("extrusion", T::P3BD),
    field("patternName", T::TV),
    field("solid", T::B),
    field("associative", T::B),
    field("numPaths", T::BL),
    custom("paths", readHatchPaths),
    field("style", T::BS),
    field("patternType", T::BS),
    field("patternAngle", T::BD).when(hatchHasPattern),
    field("patternScale", T::BD).when(hatchHasPattern),
    field("doubled", T::B).when(hatchHasPattern),
    field("numPatternLines", T::BS).when(hatchHasPattern),
    repeat("patternLines", "numPatternLines", kPatternLine).when(hatchHasPattern),
    field("pixelSize", T::BD).when(hatchHasDerived),
    field("numSeeds", T::BL),
    repeat("seeds", "numSeeds", kSeedPoint),
    custom("boundaryHandles", readHatchBoundaryHandles),
};

// --- table entries and objects ----------------------------------------------

#define TABLE_ENTRY                                                                                           \
    field("name", T::TV), field("flag64", T::B), field("xrefIndex", T::BS).until(R::R2004),                  \
        field("xrefDependent", T::B)

constexpr FieldSpec kLayer[] = {
    TABLE_ENTRY,
    field("frozen", T::B).until(R::R14),
    field("on", T::B).until(R::R14),
    field("frozenNew", T::B).until(R::R14),
    field("locked", T::B).until(R::R14),
    field("flags", T::BS).since(R::R2000),
    field("colour", T::CMC),
    field("xrefBlock", T::H),
    field("plotStyle", T::H).since(R::R2000),
    field("material", T::H).since(R::R2007),
    field("linetype", T::H),
    field("unknownHandle", T::H).since(R::R2013),
};

constexpr FieldSpec kDash[] = {
    field("length", T::BD),  field("shapeNumber", T::BS), field("offsetX", T::RD), field("offsetY", T::RD),
    field("scale", T::BD),   field("rotation", T::BD),    field("shapeFlag", T::BS),
};
constexpr FieldSpec kDashShape[] = {field("shapeFile", T::H)};

constexpr FieldSpec kLinetype[] = {
    TABLE_ENTRY,
    field("description", T::TV),
    field("patternLength", T::BD),
    field("alignment", T::RC),
    field("numDashes", T::RC),
    repeat("dashes", "numDashes", kDash),
    custom("textArea", readLinetypeTextArea),
    field("xrefBlock", T::H),
    repeat("dashShapes", "numDashes", kDashShape),
};

constexpr FieldSpec kStyle[] = {
    TABLE_ENTRY,
    field("vertical", T::B),     field("shapeFile", T::B),   field("fixedHeight", T::BD),
    field("widthFactor", T::BD), field("oblique", T::BD),    field("generation", T::RC),
    field("lastHeight", T::BD),  field("fontName", T::TV),   field("bigFontName", T::TV),
    field("xrefBlock", T::H),
};

constexpr FieldSpec kBlockHeader[] = {
    TABLE_ENTRY,
    field("anonymous", T::B),
    field("hasAttribs", T::B),
    field("isXref", T::B),
    field("isOverlay", T::B),
    field("loaded", T::B).since(R::R2000),
    field("ownedCount", T::BL).since(R::R2004).when(blockOwnsList),
    field("basePoint", T::P3BD),
    field("xrefPath", T::TV),
    custom("insertCount", readInsertCount).since(R::R2000),
    field("description", T::TV).since(R::R2000),
    field("previewSize", T::BL).since(R::R2000),
    field("preview", T::Skip).with("previewSize").since(R::R2000),
    field("insertUnits", T::BS).since(R::R2007),
    field("explodable", T::B).since(R::R2007),
    field("blockScaling", T::RC).since(R::R2007),
    field("nullHandle", T::H),
    field("blockEntity", T::H),
    field("firstEntity", T::H).until(R::R2000).when(blockOwnsList),
    field("lastEntity", T::H).until(R::R2000).when(blockOwnsList),
    handles("entities", "ownedCount").since(R::R2004).when(blockOwnsList),
    field("endBlock", T::H),
    handles("inserts", "insertCount").since(R::R2000),
    field("layout", T::H).since(R::R2000),
};

// Entries of tables the database keeps by name only.
constexpr FieldSpec kNamedEntry[] = {TABLE_ENTRY};

constexpr FieldSpec kAppId[] = {
    TABLE_ENTRY,
    field("unknown", T::RC),
    field("xrefBlock", T::H),
};

void readDimensionVariables(FieldSource& src, Fields& out) { readFields(dimensionVariables(), src, out); }

constexpr FieldSpec kDimStyle[] = {
    TABLE_ENTRY,
    field("xrefBlock", T::H),
    custom("dimensionVariables", readDimensionVariables),
    field("unknownFlag", T::B),
};

// VIEWMODE: four bits (perspective, front clip, back clip, front clip at the eye).
void readViewMode(FieldSource& src, Fields& out)
{
    out.add("viewMode", FieldValue::ofInt(src.data.readBits(4)));
}

// The view itself, as views and viewport entries store it.
#define VIEW_SETUP                                                                                            \
    field("target", T::P3BD), field("direction", T::P3BD), field("twist", T::BD), field("lensLength", T::BD), \
        field("frontClip", T::BD), field("backClip", T::BD), custom("viewMode", readViewMode),                \
        field("renderMode", T::RC).since(R::R2000), field("useDefaultLights", T::B).since(R::R2007),          \
        field("defaultLighting", T::RC).since(R::R2007), field("brightness", T::BD).since(R::R2007),          \
        field("contrast", T::BD).since(R::R2007), field("ambientColour", T::CMC).since(R::R2007)

bool viewHasUcs(const Fields& f) { return f.integer("hasUcs") != 0; }

constexpr FieldSpec kView[] = {
    TABLE_ENTRY,
    field("height", T::BD),
    field("width", T::BD),
    field("center", T::P2RD),
    VIEW_SETUP,
    field("paperSpace", T::B),
    field("hasUcs", T::B).since(R::R2000),
    field("ucsOrigin", T::P3BD).since(R::R2000).when(viewHasUcs),
    field("ucsXAxis", T::P3BD).since(R::R2000).when(viewHasUcs),
    field("ucsYAxis", T::P3BD).since(R::R2000).when(viewHasUcs),
    field("ucsElevation", T::BD).since(R::R2000).when(viewHasUcs),
    field("ucsOrthoType", T::BS).since(R::R2000).when(viewHasUcs),
    field("cameraPlottable", T::B).since(R::R2007),
    field("xrefBlock", T::H),
    field("background", T::H).since(R::R2007),
    field("visualStyle", T::H).since(R::R2007),
    field("sun", T::H).since(R::R2007),
    field("baseUcs", T::H).since(R::R2000).when(viewHasUcs),
    field("namedUcs", T::H).since(R::R2000).when(viewHasUcs),
};

constexpr FieldSpec kViewportEntry[] = {
    TABLE_ENTRY,
    field("height", T::BD),
    field("aspectRatio", T::BD),
    field("center", T::P2RD),
    VIEW_SETUP,
    field("lowerLeft", T::P2RD),
    field("upperRight", T::P2RD),
    field("ucsFollow", T::B),
    field("circleZoom", T::BS),
    field("fastZoom", T::B),
    field("ucsIcon", T::BB),
    field("gridOn", T::B),
    field("gridSpacing", T::P2RD),
    field("snapOn", T::B),
    field("snapStyle", T::B),
    field("snapIsoPair", T::BS),
    field("snapRotation", T::BD),
    field("snapBase", T::P2RD),
    field("snapSpacing", T::P2RD),
    field("unknownBit", T::B).since(R::R2000),
    field("ucsPerViewport", T::B).since(R::R2000),
    field("ucsOrigin", T::P3BD).since(R::R2000),
    field("ucsXAxis", T::P3BD).since(R::R2000),
    field("ucsYAxis", T::P3BD).since(R::R2000),
    field("ucsElevation", T::BD).since(R::R2000),
    field("ucsOrthoType", T::BS).since(R::R2000),
    field("gridFlags", T::BS).since(R::R2007),
    field("gridMajor", T::BS).since(R::R2007),
    field("xrefBlock", T::H),
    field("background", T::H).since(R::R2007),
    field("visualStyle", T::H).since(R::R2007),
    field("sun", T::H).since(R::R2007),
    field("namedUcs", T::H).since(R::R2000),
    field("baseUcs", T::H).since(R::R2000),
};
#undef VIEW_SETUP

// The viewport entity headers of R13 to 2000.
constexpr FieldSpec kViewportEntityHeader[] = {
    TABLE_ENTRY,
    field("on", T::B),
    field("xrefBlock", T::H),
    field("viewport", T::H),
    field("previous", T::H),
};
#undef TABLE_ENTRY

// The block table's control object names model space and the active paper
// space after its entries.
constexpr FieldSpec kBlockControl[] = {
    field("numEntries", T::BL),
    handles("entries", "numEntries"),
    field("modelSpace", T::H),
    field("paperSpace", T::H),
};

// The control objects of the other tables list their entries; the linetype
// table's also names the by-layer and by-block linetypes, the dimension
// style table's some more objects it owns.
constexpr FieldSpec kTableControl[] = {
    field("numEntries", T::BL),
    handles("entries", "numEntries"),
};
// The linetype, viewport-entry and UCS tables count their entries in a short.
constexpr FieldSpec kShortTableControl[] = {
    field("numEntries", T::BS),
    handles("entries", "numEntries"),
};
constexpr FieldSpec kLinetypeControl[] = {
    field("numEntries", T::BS),
    handles("entries", "numEntries"),
    field("byBlock", T::H),
    field("byLayer", T::H),
};
constexpr FieldSpec kDimStyleControl[] = {
    field("numEntries", T::BL),
    field("numOwned", T::RC).since(R::R2000),
    handles("entries", "numEntries"),
    handles("owned", "numOwned").since(R::R2000),
};

constexpr FieldSpec kDictionaryName[] = {field("name", T::TV)};
#define DICTIONARY_ITEMS                                                                                      \
    field("numItems", T::BL), field("unknown", T::RC).only(R::R14, R::R14),                                   \
        field("cloning", T::BS).since(R::R2000), field("hardOwner", T::RC).since(R::R2000),                   \
        repeat("names", "numItems", kDictionaryName), handles("items", "numItems")

constexpr FieldSpec kDictionary[] = {DICTIONARY_ITEMS};

// A dictionary with a default entry for names it lacks.
constexpr FieldSpec kDictionaryWithDefault[] = {
    DICTIONARY_ITEMS,
    field("defaultEntry", T::H),
};
#undef DICTIONARY_ITEMS

// Objects that applications and the drawing's own settings keep; the
// database keeps them by kind, handle and owner.
constexpr FieldSpec kXRecord[] = {
    field("numDataBytes", T::BL),
    field("data", T::Skip).with("numDataBytes"),
    field("cloning", T::BS).since(R::R2000),
};
constexpr FieldSpec kDictionaryVariable[] = {
    field("schema", T::RC),
    field("value", T::TV),
};
constexpr FieldSpec kScale[] = {
    field("flag", T::BS),
    field("name", T::TV),
    field("paperUnits", T::BD),
    field("drawingUnits", T::BD),
    field("unitScale", T::B),
};
constexpr FieldSpec kGroup[] = {
    field("description", T::TV),
    field("unnamed", T::BS),
    field("selectable", T::BS),
    field("numEntities", T::BL),
    handles("entities", "numEntities"),
};
constexpr FieldSpec kMultilineElement[] = {
    field("offset", T::BD),
    field("colour", T::CMC),
    field("linetypeIndex", T::BS).until(R::R2013),
    field("linetype", T::H).since(R::R2018),
};
constexpr FieldSpec kMultilineStyle[] = {
    field("name", T::TV),
    field("description", T::TV),
    field("flags", T::BS),
    field("fillColour", T::CMC),
    field("startAngle", T::BD),
    field("endAngle", T::BD),
    field("numElements", T::RC),
    repeat("elements", "numElements", kMultilineElement),
};

constexpr FieldSpec kLayout[] = {
    // The page setup part.
    field("pageSetupName", T::TV),
    field("configName", T::TV),
    field("plotFlags", T::BS),
    field("marginLeft", T::BD),
    field("marginBottom", T::BD),
    field("marginRight", T::BD),
    field("marginTop", T::BD),
    field("paperWidth", T::BD),
    field("paperHeight", T::BD),
    field("mediaName", T::TV),
    field("plotOrigin", T::P2BD),
    field("paperUnits", T::BS),
    field("rotation", T::BS),
    field("plotType", T::BS),
    field("windowMin", T::P2BD),
    field("windowMax", T::P2BD),
    field("plotViewName", T::TV).until(R::R2000),
    field("scaleNumerator", T::BD),
    field("scaleDenominator", T::BD),
    field("styleSheet", T::TV),
    field("scaleType", T::BS),
    field("scaleFactor", T::BD),
    field("paperImageOrigin", T::P2BD),
    field("shadePlotMode", T::BS).since(R::R2004),
    field("shadePlotResolution", T::BS).since(R::R2004),
    field("shadePlotDpi", T::BS).since(R::R2004),
    // The layout part.
    field("name", T::TV),
    field("tabOrder", T::BS),
    field("layoutFlags", T::BS),
    field("ucsOrigin", T::P3BD),
    field("limMin", T::P2RD),
    field("limMax", T::P2RD),
    field("insBase", T::P3BD),
    field("ucsX", T::P3BD),
    field("ucsY", T::P3BD),
    field("elevation", T::BD),
    field("orthoType", T::BS),
    field("extMin", T::P3BD),
    field("extMax", T::P3BD),
    field("numViewports", T::BL).since(R::R2004),
    field("plotView", T::H).since(R::R2004),
    field("visualStyle", T::H).since(R::R2007),
    field("block", T::H),
    field("lastViewport", T::H),
    field("baseUcs", T::H),
    field("namedUcs", T::H),
    handles("viewports", "numViewports").since(R::R2004),
};

constexpr ObjectSpec kSpecs[] = {
    {"LINE", kLine},
    {"CIRCLE", kCircle},
    {"ARC", kArc},
    {"POINT", kPoint},
    {"ELLIPSE", kEllipse},
    {"RAY", kRay},
    {"XLINE", kRay},
    {"SOLID", kSolid},
    {"TRACE", kSolid},
    {"3DFACE", kFace},
    {"TEXT", kText},
    {"ATTRIB", kAttrib},
    {"ATTDEF", kAttdef},
    {"BLOCK", kBlock},
    {"ENDBLK", {}},
    {"SEQEND", {}},
    {"INSERT", kInsert},
    {"MINSERT", kMInsert},
    {"VERTEX_2D", kVertex2d},
    {"VERTEX_3D", kVertex3d},
    {"VERTEX_MESH", kVertex3d},
    {"VERTEX_PFACE", kVertex3d},
    {"VERTEX_PFACE_FACE", kFaceRecord},
    {"POLYLINE_2D", kPolyline2d},
    {"POLYLINE_3D", kPolyline3d},
    {"POLYLINE_PFACE", kPolyface},
    {"POLYLINE_MESH", kMesh},
    {"LWPOLYLINE", kLwPolyline},
    {"SPLINE", kSpline},
    {"MTEXT", kMText},
    {"DIMENSION_ORDINATE", kDimOrdinate},
    {"DIMENSION_LINEAR", kDimLinear},
    {"DIMENSION_ALIGNED", kDimAligned},
    {"DIMENSION_ANG3PT", kDimAng3pt},
    {"DIMENSION_ANG2LN", kDimAng2ln},
    {"DIMENSION_RADIUS", kDimRadial},
    {"DIMENSION_DIAMETER", kDimRadial},
    {"LEADER", kLeader},
    {"MLINE", kMLine},
    {"HATCH", kHatch},
    {"VIEWPORT", kViewport},
    {"LAYER", kLayer},
    {"LTYPE", kLinetype},
    {"STYLE", kStyle},
    {"BLOCK_HEADER", kBlockHeader},
    {"VIEW", kView},
    {"VPORT", kViewportEntry},
    {"UCS", kNamedEntry, false},
    {"APPID", kAppId},
    {"DIMSTYLE", kDimStyle},
    {"VP_ENT_HDR", kViewportEntityHeader},
    {"BLOCK_CONTROL", kBlockControl},
    {"LAYER_CONTROL", kTableControl},
    {"STYLE_CONTROL", kTableControl},
    {"LTYPE_CONTROL", kLinetypeControl},
    {"VIEW_CONTROL", kTableControl},
    {"UCS_CONTROL", kShortTableControl},
    {"VPORT_CONTROL", kShortTableControl},
    {"APPID_CONTROL", kTableControl},
    {"DIMSTYLE_CONTROL", kDimStyleControl},
    {"VP_ENT_HDR_CONTROL", kTableControl},
    {"DICTIONARY", kDictionary},
    {"ACDBDICTIONARYWDFLT", kDictionaryWithDefault},
    {"XRECORD", kXRecord},
    {"DICTIONARYVAR", kDictionaryVariable},
    {"SCALE", kScale},
    {"GROUP", kGroup},
    {"MLINESTYLE", kMultilineStyle},
    {"ACDBPLACEHOLDER", {}},
    {"LAYOUT", kLayout},
};

} // namespace

const FixedType* fixedType(std::uint16_t number)
{
    for (const FixedType& t : kFixedTypes)
        if (t.number == number)
            return &t;
    return nullptr;
}

const ObjectSpec* findObjectSpec(std::string_view name)
{
    for (const ObjectSpec& s : kSpecs)
        if (s.name == name)
            return &s;
    return nullptr;
}

} // namespace cadhost::engine::dwg
