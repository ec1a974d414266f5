#include "dxf/record_writer.h"

#include "dxf/dxf_release.h"
#include "model/group_text.h"

#include <cmath>
#include <numbers>

namespace cadhost::engine::dxf {

namespace {

constexpr double kToDegrees = 180.0 / std::numbers::pi;

} // namespace

RecordWriter::RecordWriter(const QString& version, const QString& codepage, std::string lineEnding)
    : modern_(hasSubclassMarkers(version)), eol_(std::move(lineEnding))
{
    codec_.setEncoding(version, codepage);
}

void RecordWriter::text(std::string& out, int code, const QString& value)
{
    appendGroup(out, code, std::string_view(codec_.encode(value)), eol_);
}

void RecordWriter::real(std::string& out, int code, double value) { appendGroup(out, code, value, eol_); }
void RecordWriter::integer(std::string& out, int code, long long value) { appendGroupInt(out, code, value, eol_); }

void RecordWriter::handle(std::string& out, int code, Handle value)
{
    if (value != 0 && modern_)
        appendGroup(out, code, handleText(value).toStdString(), eol_);
}

void RecordWriter::point(std::string& out, int code, const Vec3& p, bool withZ)
{
    real(out, code, p.x);
    real(out, code + 10, p.y);
    if (withZ)
        real(out, code + 20, p.z);
}

void RecordWriter::marker(std::string& out, const char* subclass)
{
    if (modern_)
        appendGroup(out, 100, std::string_view(subclass), eol_);
}

void RecordWriter::common(std::string& out, const char* type, const EntityProperties& p)
{
    appendGroup(out, 0, std::string_view(type), eol_);
    handle(out, 5, p.handle);
    handle(out, 330, p.owner);
    marker(out, "AcDbEntity");
    if (p.paperSpace)
        integer(out, 67, 1);
    name(out, 8, p.layer.isEmpty() ? QStringLiteral("0") : p.layer);
    if (!p.linetype.isEmpty())
        name(out, 6, p.linetype);
    if (p.color.index != Color::kByLayer)
        integer(out, 62, p.color.index);
    if (p.color.rgb && modern_)
        integer(out, 420, *p.color.rgb);
    if (p.lineweight != kLineweightByLayer && modern_)
        integer(out, 370, p.lineweight);
    if (p.linetypeScale != 1.0 && modern_)
        real(out, 48, p.linetypeScale);
    if (!p.visible)
        integer(out, 60, 1);
}

void RecordWriter::corners(std::string& out, const char* type, const char* subclass, const EntityProperties& p,
                           const std::array<Vec3, 4>& corners)
{
    common(out, type, p);
    marker(out, subclass);
    for (int i = 0; i < 4; ++i)
        point(out, 10 + i, corners[std::size_t(i)]);
}

void RecordWriter::textFields(std::string& out, const Text& t)
{
    point(out, 10, t.insertion);
    real(out, 40, t.height);
    text(out, 1, t.value);
    if (t.rotation != 0.0)
        real(out, 50, t.rotation * kToDegrees);
    if (t.widthFactor != 1.0)
        real(out, 41, t.widthFactor);
    if (t.oblique != 0.0)
        real(out, 51, t.oblique * kToDegrees);
    name(out, 7, t.style);
    if (t.generation)
        integer(out, 71, t.generation);
    if (t.horizontal)
        integer(out, 72, t.horizontal);
    if (t.horizontal || t.vertical)
        point(out, 11, t.alignment);
}

void RecordWriter::attribute(std::string& out, const Attribute& a, Handle owner, const char* type)
{
    EntityProperties p = a.properties;
    if (p.owner == 0)
        p.owner = owner;
    common(out, type, p);
    marker(out, "AcDbText");
    textFields(out, a.text);
    marker(out, std::string_view(type) == "ATTDEF" ? "AcDbAttributeDefinition" : "AcDbAttribute");
    if (std::string_view(type) == "ATTDEF")
        text(out, 3, a.prompt);
    name(out, 2, a.tag);
    integer(out, 70, a.flags);
    if (a.text.vertical)
        integer(out, 74, a.text.vertical);
}

bool RecordWriter::entity(std::string& out, const Entity& e, QString* error)
{
    const EntityProperties& p = e.properties;
    if (const Line* l = e.as<Line>()) {
        common(out, "LINE", p);
        marker(out, "AcDbLine");
        point(out, 10, l->start);
        point(out, 11, l->end);
    } else if (const Circle* c = e.as<Circle>()) {
        common(out, "CIRCLE", p);
        marker(out, "AcDbCircle");
        point(out, 10, c->center);
        real(out, 40, c->radius);
    } else if (const Arc* a = e.as<Arc>()) {
        common(out, "ARC", p);
        marker(out, "AcDbCircle");
        point(out, 10, a->center);
        real(out, 40, a->radius);
        marker(out, "AcDbArc");
        real(out, 50, a->startAngle * kToDegrees);
        real(out, 51, a->endAngle * kToDegrees);
    } else if (const Point* pt = e.as<Point>()) {
        common(out, "POINT", p);
        marker(out, "AcDbPoint");
        point(out, 10, pt->position);
    } else if (const Ellipse* el = e.as<Ellipse>()) {
        if (!modern_) {
            *error = QStringLiteral("ellipses cannot be written in release R12");
            return false;
        }
        common(out, "ELLIPSE", p);
        marker(out, "AcDbEllipse");
        point(out, 10, el->center);
        point(out, 11, el->majorAxis);
        real(out, 40, el->ratio);
        real(out, 41, el->startParam);
        real(out, 42, el->endParam);
    } else if (const LwPolyline* pl = e.as<LwPolyline>()) {
        if (modern_) {
            common(out, "LWPOLYLINE", p);
            marker(out, "AcDbPolyline");
            integer(out, 90, qsizetype(pl->vertices.size()));
            integer(out, 70, (pl->closed ? 1 : 0) | (pl->plinegen ? 128 : 0));
            if (pl->constantWidth != 0.0)
                real(out, 43, pl->constantWidth);
            if (pl->elevation != 0.0)
                real(out, 38, pl->elevation);
            for (const PolyVertex& v : pl->vertices) {
                real(out, 10, v.position.x);
                real(out, 20, v.position.y);
                if (v.startWidth != 0.0 || v.endWidth != 0.0) {
                    real(out, 40, v.startWidth);
                    real(out, 41, v.endWidth);
                }
                if (v.bulge != 0.0)
                    real(out, 42, v.bulge);
            }
        } else {
            // Releases before R13 know only the old-style polyline.
            common(out, "POLYLINE", p);
            integer(out, 66, 1);
            point(out, 10, {0.0, 0.0, pl->elevation});
            integer(out, 70, pl->closed ? 1 : 0);
            for (const PolyVertex& v : pl->vertices) {
                EntityProperties vp = p;
                vp.handle = 0;
                common(out, "VERTEX", vp);
                point(out, 10, {v.position.x, v.position.y, 0.0});
                const double w = v.startWidth == 0.0 && v.endWidth == 0.0 ? pl->constantWidth : 0.0;
                if (v.startWidth != 0.0 || w != 0.0)
                    real(out, 40, v.startWidth != 0.0 ? v.startWidth : w);
                if (v.endWidth != 0.0 || w != 0.0)
                    real(out, 41, v.endWidth != 0.0 ? v.endWidth : w);
                if (v.bulge != 0.0)
                    real(out, 42, v.bulge);
            }
            EntityProperties sp = p;
            sp.handle = 0;
            common(out, "SEQEND", sp);
        }
    } else if (const Text* t = e.as<Text>()) {
        common(out, "TEXT", p);
        marker(out, "AcDbText");
        textFields(out, *t);
        marker(out, "AcDbText");
        if (t->vertical)
            integer(out, 73, t->vertical);
    } else if (const MText* m = e.as<MText>()) {
        if (!modern_) {
            *error = QStringLiteral("paragraph text cannot be written in release R12");
            return false;
        }
        common(out, "MTEXT", p);
        marker(out, "AcDbMText");
        point(out, 10, m->insertion);
        real(out, 40, m->height);
        real(out, 41, m->rectangleWidth);
        integer(out, 71, m->attachment);
        integer(out, 72, m->drawingDirection);
        // Long texts go in chunks of 250 characters: 3 for all but the last, 1 for the last.
        QString rest = m->value;
        while (rest.size() > 250) {
            text(out, 3, rest.left(250));
            rest = rest.mid(250);
        }
        text(out, 1, rest);
        name(out, 7, m->style);
        point(out, 11, m->xDirection);
        real(out, 44, m->lineSpacing);
    } else if (const Insert* in = e.as<Insert>()) {
        common(out, "INSERT", p);
        marker(out, "AcDbBlockReference");
        if (!in->attributes.empty())
            integer(out, 66, 1);
        name(out, 2, in->blockName);
        point(out, 10, in->insertion);
        if (in->scale.x != 1.0)
            real(out, 41, in->scale.x);
        if (in->scale.y != 1.0)
            real(out, 42, in->scale.y);
        if (in->scale.z != 1.0)
            real(out, 43, in->scale.z);
        if (in->rotation != 0.0)
            real(out, 50, in->rotation * kToDegrees);
        if (in->columns > 1 || in->rows > 1) {
            integer(out, 70, in->columns);
            integer(out, 71, in->rows);
            real(out, 44, in->columnSpacing);
            real(out, 45, in->rowSpacing);
        }
        if (!in->attributes.empty()) {
            for (const Attribute& a : in->attributes)
                attribute(out, a, p.handle, "ATTRIB");
            EntityProperties sp = p;
            sp.handle = in->seqendHandle;
            sp.owner = p.handle;
            common(out, "SEQEND", sp);
        }
    } else if (const AttributeDefinition* def = e.as<AttributeDefinition>()) {
        Attribute a = def->attribute;
        a.properties = p;
        attribute(out, a, p.owner, "ATTDEF");
    } else if (const Solid* s = e.as<Solid>()) {
        corners(out, "SOLID", "AcDbTrace", p, s->corners);
    } else if (const Trace* tr = e.as<Trace>()) {
        corners(out, "TRACE", "AcDbTrace", p, tr->corners);
    } else if (const Face3d* f = e.as<Face3d>()) {
        corners(out, "3DFACE", "AcDbFace", p, f->corners);
        if (f->invisibleEdges)
            integer(out, 70, f->invisibleEdges);
    } else {
        *error = QStringLiteral("an entity of type %1 made in memory cannot be written").arg(entityTypeName(e));
        return false;
    }
    if (p.thickness != 0.0 && !e.as<Insert>())
        real(out, 39, p.thickness);
    if (p.extrusion != kWorldZ && !e.as<Insert>())
        point(out, 210, p.extrusion);
    return true;
}

void RecordWriter::tableHead(std::string& out, const QString& tableName, Handle h, int count)
{
    appendGroup(out, 0, std::string_view("TABLE"), eol_);
    name(out, 2, tableName);
    handle(out, 5, h);
    marker(out, "AcDbSymbolTable");
    integer(out, 70, count);
}

void RecordWriter::layer(std::string& out, const Layer& l)
{
    appendGroup(out, 0, std::string_view("LAYER"), eol_);
    handle(out, 5, l.handle);
    marker(out, "AcDbSymbolTableRecord");
    marker(out, "AcDbLayerTableRecord");
    name(out, 2, l.name);
    integer(out, 70, (l.flags & ~5) | (l.frozen ? 1 : 0) | (l.locked ? 4 : 0));
    integer(out, 62, l.on ? l.color.index : -l.color.index);
    if (l.color.rgb && modern_)
        integer(out, 420, *l.color.rgb);
    name(out, 6, l.linetype);
    if (modern_) {
        if (!l.plot)
            integer(out, 290, 0);
        integer(out, 370, l.lineweight);
    }
}

void RecordWriter::linetype(std::string& out, const Linetype& t)
{
    appendGroup(out, 0, std::string_view("LTYPE"), eol_);
    handle(out, 5, t.handle);
    marker(out, "AcDbSymbolTableRecord");
    marker(out, "AcDbLinetypeTableRecord");
    name(out, 2, t.name);
    integer(out, 70, t.flags);
    text(out, 3, t.description);
    integer(out, 72, 65);
    integer(out, 73, qsizetype(t.elements.size()));
    real(out, 40, t.patternLength);
    for (const LinetypeElement& el : t.elements) {
        real(out, 49, el.length);
        if (modern_)
            integer(out, 74, 0);
    }
}

void RecordWriter::textStyle(std::string& out, const TextStyle& s)
{
    appendGroup(out, 0, std::string_view("STYLE"), eol_);
    handle(out, 5, s.handle);
    marker(out, "AcDbSymbolTableRecord");
    marker(out, "AcDbTextStyleTableRecord");
    name(out, 2, s.name);
    integer(out, 70, s.flags);
    real(out, 40, s.height);
    real(out, 41, s.widthFactor);
    real(out, 50, s.oblique * kToDegrees);
    integer(out, 71, s.generation);
    real(out, 42, s.height > 0 ? s.height : 0.2);
    text(out, 3, s.fontFile);
    text(out, 4, s.bigFontFile);
}

void RecordWriter::blockRecord(std::string& out, const Block& b)
{
    appendGroup(out, 0, std::string_view("BLOCK_RECORD"), eol_);
    handle(out, 5, b.recordHandle);
    marker(out, "AcDbSymbolTableRecord");
    marker(out, "AcDbBlockTableRecord");
    name(out, 2, b.name);
    handle(out, 340, b.layout);
}

void RecordWriter::blockBegin(std::string& out, const Block& b)
{
    appendGroup(out, 0, std::string_view("BLOCK"), eol_);
    handle(out, 5, b.beginHandle);
    handle(out, 330, b.recordHandle);
    marker(out, "AcDbEntity");
    if (b.isPaperSpace())
        integer(out, 67, 1);
    name(out, 8, b.layer.isEmpty() ? QStringLiteral("0") : b.layer);
    marker(out, "AcDbBlockBegin");
    name(out, 2, b.name);
    integer(out, 70, b.flags);
    point(out, 10, b.basePoint);
    name(out, 3, b.name);
    text(out, 1, b.xrefPath);
    if (!b.description.isEmpty())
        text(out, 4, b.description);
}

void RecordWriter::blockEnd(std::string& out, const Block& b)
{
    appendGroup(out, 0, std::string_view("ENDBLK"), eol_);
    handle(out, 5, b.endHandle);
    handle(out, 330, b.recordHandle);
    marker(out, "AcDbEntity");
    if (b.isPaperSpace())
        integer(out, 67, 1);
    name(out, 8, b.layer.isEmpty() ? QStringLiteral("0") : b.layer);
    marker(out, "AcDbBlockEnd");
}

} // namespace cadhost::engine::dxf
