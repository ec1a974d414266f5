#pragma once
// Entities: the graphical content of blocks, model space and layouts.
//
// An Entity is the properties every entity has plus its geometry, one of the
// plain structs below held in a std::variant. Angles are in radians,
// counter-clockwise from the X axis of the entity's own coordinate system
// (the "object coordinate system" given by the extrusion direction), unless a
// field says otherwise. Points are in that coordinate system for the 2D kinds
// (circle, arc, text, lwpolyline, 2D polyline, solid, trace, insert, hatch)
// and in world coordinates for the others (line, point, ellipse, spline,
// 3D face, 3D polyline, leader, dimension definition points, ray, xline).

#include "model/color.h"
#include "model/geometry.h"
#include "model/handle.h"
#include "model/raw_record.h"

#include <QString>

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

namespace cadhost::engine {

// What every entity carries.
struct EntityProperties {
    friend bool operator==(const EntityProperties&, const EntityProperties&) = default;
    Handle handle = 0;
    Handle owner = 0;             // the block record (or insert / polyline) that owns it
    QString layer = QStringLiteral("0");
    QString linetype;             // empty means BYLAYER
    Color color;
    std::int16_t lineweight = kLineweightByLayer;
    double linetypeScale = 1.0;
    bool visible = true;
    bool paperSpace = false;      // lies in a paper-space layout
    Vec3 extrusion = kWorldZ;
    double thickness = 0.0;       // extrusion height along the extrusion direction
    QString plotStyleName;        // named plot style, when the drawing uses them
};

struct Line {
    friend bool operator==(const Line&, const Line&) = default;
    Vec3 start;
    Vec3 end;
};

struct Circle {
    friend bool operator==(const Circle&, const Circle&) = default;
    Vec3 center;
    double radius = 0.0;
};

struct Arc {
    friend bool operator==(const Arc&, const Arc&) = default;
    Vec3 center;
    double radius = 0.0;
    double startAngle = 0.0;      // radians, counter-clockwise from start to end
    double endAngle = 0.0;
};

struct Ellipse {
    friend bool operator==(const Ellipse&, const Ellipse&) = default;
    Vec3 center;
    Vec3 majorAxis;               // end of the major axis, relative to the centre
    double ratio = 1.0;           // minor axis length / major axis length
    double startParam = 0.0;      // parameters in radians; 0 and 2*pi for a full ellipse
    double endParam = 0.0;
};

struct Point {
    friend bool operator==(const Point&, const Point&) = default;
    Vec3 position;
    double xAxisAngle = 0.0;      // radians; orientation of the point display
};

// A vertex of a light-weight polyline or of a hatch's polyline boundary.
struct PolyVertex {
    friend bool operator==(const PolyVertex&, const PolyVertex&) = default;
    Vec2 position;
    double startWidth = 0.0;
    double endWidth = 0.0;
    // Tangent of a quarter of the included angle of the arc to the next
    // vertex; 0 is a straight segment, negative runs clockwise.
    double bulge = 0.0;
};

struct LwPolyline {
    friend bool operator==(const LwPolyline&, const LwPolyline&) = default;
    std::vector<PolyVertex> vertices;
    bool closed = false;
    bool plinegen = false;        // linetype pattern runs across vertices
    double constantWidth = 0.0;   // used for every vertex whose widths are both 0
    double elevation = 0.0;
};

// Old-style POLYLINE with its VERTEX records.
struct Polyline {
    friend bool operator==(const Polyline&, const Polyline&) = default;
    enum Flags : std::uint16_t {
        Closed = 1, CurveFit = 2, SplineFit = 4, Is3d = 8, PolygonMesh = 16,
        MeshClosedN = 32, PolyfaceMesh = 64, Plinegen = 128,
    };
    struct Vertex {
        friend bool operator==(const Vertex&, const Vertex&) = default;
        enum Flags : std::uint16_t {
            ExtraCurveFit = 1, CurveFitTangent = 2, SplineVertex = 8, SplineControl = 16,
            Is3dVertex = 32, MeshVertex = 64, PolyfaceFace = 128,
        };
        Vec3 position;
        double startWidth = 0.0;
        double endWidth = 0.0;
        double bulge = 0.0;
        std::uint16_t flags = 0;
        std::array<std::int32_t, 4> faceIndices{}; // polyface face records: 1-based vertex numbers, negative = invisible edge
        Handle handle = 0;
        QString layer;            // vertices may sit on their own layer
    };
    std::uint16_t flags = 0;
    double startWidth = 0.0;      // defaults for vertices without widths
    double endWidth = 0.0;
    double elevation = 0.0;       // Z of a 2D polyline
    std::int32_t meshM = 0;       // vertex counts of a mesh, or of a polyface (vertices, faces)
    std::int32_t meshN = 0;
    std::vector<Vertex> vertices;
    Handle seqendHandle = 0;
    bool closed() const { return flags & Closed; }
};

struct Spline {
    friend bool operator==(const Spline&, const Spline&) = default;
    enum Flags : std::uint16_t { Closed = 1, Periodic = 2, Rational = 4, Planar = 8, Linear = 16 };
    std::uint16_t flags = 0;
    std::int32_t degree = 3;
    std::vector<double> knots;
    std::vector<Vec3> controlPoints;
    std::vector<double> weights;  // one per control point when rational, else empty
    std::vector<Vec3> fitPoints;
    Vec3 startTangent;
    Vec3 endTangent;
};

struct Text {
    friend bool operator==(const Text&, const Text&) = default;
    Vec3 insertion;               // first alignment point
    Vec3 alignment;               // second alignment point; used unless both justifications are 0
    double height = 0.0;
    double rotation = 0.0;        // radians
    double widthFactor = 1.0;
    double oblique = 0.0;         // radians
    QString style = QStringLiteral("STANDARD");
    QString value;                // the text, control codes (%%d ...) left as written
    std::int16_t generation = 0;  // 2 = mirrored in X, 4 = mirrored in Y
    std::int16_t horizontal = 0;  // 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit
    std::int16_t vertical = 0;    // 0 baseline, 1 bottom, 2 middle, 3 top
};

// An attribute of a block reference, or an attribute definition of a block.
struct Attribute {
    friend bool operator==(const Attribute&, const Attribute&) = default;
    EntityProperties properties;
    Text text;
    QString tag;
    QString prompt;               // attribute definitions only
    std::int16_t flags = 0;       // 1 invisible, 2 constant, 4 verify, 8 preset
};

struct AttributeDefinition {
    friend bool operator==(const AttributeDefinition&, const AttributeDefinition&) = default;
    Attribute attribute;
};

struct MText {
    friend bool operator==(const MText&, const MText&) = default;
    Vec3 insertion;
    Vec3 xDirection{1.0, 0.0, 0.0}; // direction of the text lines, world coordinates
    double height = 0.0;          // initial character height
    double rectangleWidth = 0.0;  // wrapping width; 0 means no wrapping
    double rotation = 0.0;        // radians; used when no xDirection was stored
    double lineSpacing = 1.0;     // factor
    std::int16_t attachment = 1;  // 1 top left ... 9 bottom right
    std::int16_t drawingDirection = 1; // 1 left to right, 3 top to bottom, 5 by style
    QString style = QStringLiteral("STANDARD");
    QString value;                // with the inline formatting codes as written
};

// A block reference, possibly a rectangular array of them, with its attributes.
struct Insert {
    friend bool operator==(const Insert&, const Insert&) = default;
    QString blockName;
    Vec3 insertion;
    Vec3 scale{1.0, 1.0, 1.0};
    double rotation = 0.0;        // radians
    std::int16_t columns = 1;
    std::int16_t rows = 1;
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    std::vector<Attribute> attributes;
    Handle seqendHandle = 0;
};

// A dimension; what it shows is drawn by its anonymous block.
struct Dimension {
    friend bool operator==(const Dimension&, const Dimension&) = default;
    QString blockName;            // "*D12" ...
    QString style = QStringLiteral("STANDARD");
    std::int16_t type = 0;        // low bits: 0 rotated/linear, 1 aligned, 2 angular, 3 diameter, 4 radius, 5 angular 3 point, 6 ordinate
    Vec3 definitionPoint;         // group 10
    Vec3 textMidpoint;            // group 11
    Vec3 blockInsertion;          // group 12
    std::array<Vec3, 4> points{}; // groups 13, 14, 15, 16
    double measurement = 0.0;
    double rotation = 0.0;        // radians
    QString text;                 // user text; empty means the measurement, "<>" inserts it
};

// One edge of a hatch boundary made of edges.
struct HatchEdge {
    friend bool operator==(const HatchEdge&, const HatchEdge&) = default;
    enum class Kind : std::uint8_t { Line = 1, Arc = 2, Ellipse = 3, Spline = 4 };
    Kind kind = Kind::Line;
    Vec2 start;                   // line start, arc/ellipse centre
    Vec2 end;                     // line end, ellipse major axis end (relative)
    double radius = 0.0;          // arc radius, ellipse minor/major ratio
    double startAngle = 0.0;      // radians (parameters for ellipses)
    double endAngle = 0.0;
    bool counterClockwise = true;
    Spline spline;                // spline edges only (2D points in x, y)
};

struct HatchPath {
    friend bool operator==(const HatchPath&, const HatchPath&) = default;
    enum Flags : std::uint32_t {
        External = 1, Polyline = 2, Derived = 4, Textbox = 8, Outermost = 16,
    };
    std::uint32_t flags = 0;
    bool closed = true;           // polyline paths
    std::vector<PolyVertex> vertices; // when flags has Polyline
    std::vector<HatchEdge> edges;     // otherwise
};

struct HatchPatternLine {
    friend bool operator==(const HatchPatternLine&, const HatchPatternLine&) = default;
    double angle = 0.0;           // radians
    Vec2 base;
    Vec2 offset;
    std::vector<double> dashes;   // positive dash, negative gap, 0 dot
};

struct Hatch {
    friend bool operator==(const Hatch&, const Hatch&) = default;
    QString patternName = QStringLiteral("SOLID");
    bool solid = true;
    bool associative = false;
    std::int16_t style = 0;       // 0 normal (odd parity), 1 outer, 2 ignore
    std::int16_t patternType = 1; // 0 user defined, 1 predefined, 2 custom
    double patternAngle = 0.0;    // radians
    double patternScale = 1.0;
    bool doubled = false;
    double elevation = 0.0;
    std::vector<HatchPath> paths;
    std::vector<HatchPatternLine> patternLines;
};

// SOLID and TRACE: a filled triangle or quadrilateral. A triangle repeats the
// third corner. Corners are in the order 1, 2, 4, 3 around the outline.
struct Solid {
    friend bool operator==(const Solid&, const Solid&) = default;
    std::array<Vec3, 4> corners{};
};

struct Trace {
    friend bool operator==(const Trace&, const Trace&) = default;
    std::array<Vec3, 4> corners{};
};

struct Face3d {
    friend bool operator==(const Face3d&, const Face3d&) = default;
    std::array<Vec3, 4> corners{};
    std::int16_t invisibleEdges = 0; // bit n set: edge n (from corner n) hidden
};

struct Leader {
    friend bool operator==(const Leader&, const Leader&) = default;
    std::vector<Vec3> vertices;
    QString style = QStringLiteral("STANDARD");
    bool arrowhead = true;
    bool spline = false;          // path is a spline through the vertices
    Handle annotation = 0;        // the text or block it points from
};

// Parallel lines along a path, as a multiline style sets them out.
struct MLine {
    friend bool operator==(const MLine&, const MLine&) = default;
    enum Flags : std::int16_t { Closed = 2, NoStartCaps = 4, NoEndCaps = 8 };
    struct Vertex {
        friend bool operator==(const Vertex&, const Vertex&) = default;
        Vec3 position;
        Vec3 direction;           // of the segment that starts here
        Vec3 miter;               // along which the elements cross this vertex
        // For each element of the style: its distance from the vertex along
        // the miter, then the distances along the segment from there at which
        // the element starts and stops (none: it runs the whole segment).
        std::vector<std::vector<double>> elementParams;
    };
    QString style = QStringLiteral("STANDARD");
    double scale = 1.0;
    std::int16_t justification = 0; // 0 top, 1 zero, 2 bottom
    std::int16_t flags = 0;
    Vec3 base;
    std::vector<Vertex> vertices;
};

// A paper-space window onto model space. The viewport with status 1 that a
// layout owns first (id 1) stands for the sheet itself and shows nothing.
struct Viewport {
    friend bool operator==(const Viewport&, const Viewport&) = default;
    Vec3 center;                  // paper-space centre of the window
    double width = 0.0;           // paper-space size of the window
    double height = 0.0;
    std::int16_t status = 0;      // 0 off, -1 on but off screen, >0 stacking order (1 = active)
    std::int16_t id = 0;
    Vec2 viewCenter;              // model-space point at the window centre (display coordinates)
    Vec3 viewTarget;
    Vec3 viewDirection = kWorldZ;
    double viewHeight = 0.0;      // model-space height shown
    double twist = 0.0;           // radians
    std::uint32_t flags = 0;      // status bits as stored: 0x10000 non-rectangular clip, 0x20000 off
    QString plotStyleSheet;
    Handle clipBoundary = 0;      // entity that clips a non-rectangular viewport
    std::vector<QString> frozenLayers;
    bool on() const { return status != 0 && !(flags & 0x20000); }
};

struct Ray {
    friend bool operator==(const Ray&, const Ray&) = default;
    Vec3 base;
    Vec3 direction;               // unit vector
};

struct XLine {
    friend bool operator==(const XLine&, const XLine&) = default;
    Vec3 base;
    Vec3 direction;
};

// An entity of a kind the database does not model (its type name says which);
// only its raw record says what it is.
struct UnknownEntity {
    friend bool operator==(const UnknownEntity&, const UnknownEntity&) = default;
    QString typeName;             // as in the file: "IMAGE", "MULTILEADER" ...
};

using Geometry = std::variant<Line, Circle, Arc, Ellipse, Point, LwPolyline, Polyline, Spline, Text,
                              AttributeDefinition, MText, Insert, Dimension, Hatch, Solid, Trace, Face3d,
                              Leader, MLine, Viewport, Ray, XLine, UnknownEntity>;

struct Entity {
    friend bool operator==(const Entity&, const Entity&) = default;
    EntityProperties properties;
    Geometry geometry;
    // The record as read (for an insert or polyline: the whole run up to and
    // including its SEQEND). Empty when the entity was made in memory.
    RawRecord raw;

    template <typename T> T* as() { return std::get_if<T>(&geometry); }
    template <typename T> const T* as() const { return std::get_if<T>(&geometry); }
};

// The DXF type name of an entity: "LINE", "LWPOLYLINE", or the unknown one's.
QString entityTypeName(const Entity& entity);
// The class name a CAD automation model gives it: "AcDbLine", "AcDbBlockReference" ...
QString entityObjectName(const Entity& entity);

} // namespace cadhost::engine
