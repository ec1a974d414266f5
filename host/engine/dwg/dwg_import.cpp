#include "dwg_import.h"

#include "model/spline_fit.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>

namespace cadhost::engine::dwg {

namespace {

// Code page numbers of the file header, by the names drawings use for them.
QString codepageName(int number)
{
    static const char* const kNames[] = {
        "ANSI_1250", "ANSI_1251", "ANSI_1252", "ANSI_1253", "ANSI_1254", "ANSI_1255", "ANSI_1256", "ANSI_1257",
        "ANSI_874",  "ANSI_932",  "ANSI_936",  "ANSI_949",  "ANSI_950",  "ANSI_1361",
    };
    if (number >= 28 && number < 28 + int(std::size(kNames)))
        return QString::fromLatin1(kNames[number - 28]);
    return QStringLiteral("ANSI_1252");
}

QByteArray charsetOf(const QString& codepage)
{
    if (codepage.startsWith(QLatin1String("ANSI_")))
        return "windows-" + codepage.mid(5).toLatin1();
    return "windows-1252";
}

Vec3 vec(const Point3& p) { return {p.x, p.y, p.z}; }
Vec2 vec2(const Point3& p) { return {p.x, p.y}; }

Color colorOf(const Colour& c)
{
    Color out;
    out.index = c.index;
    if (c.hasRgb)
        out.rgb = c.rgb;
    return out;
}

class Importer {
public:
    Importer(const DwgFile& file, ReadStats& stats) : m_file(file), m_stats(stats)
    {
        m_drawing = std::make_shared<Drawing>();
        m_drawing->sourceFormat = SourceFormat::Dwg;
        m_wide = file.release >= Release::R2007;
        m_drawing->header.version = QString::fromLatin1(versionText(file.release).data(), 6);
        m_drawing->header.codepage = codepageName(file.codepage);
        m_decoder = QStringDecoder(charsetOf(m_drawing->header.codepage).constData());
        if (!m_decoder.isValid())
            m_decoder = QStringDecoder(QStringDecoder::Latin1);
        for (std::size_t i = 0; i < file.objects.size(); ++i)
            m_byHandle.emplace(file.objects[i].handle, i);
    }

    std::shared_ptr<Drawing> run()
    {
        readHeader();
        countObjects();
        readTables();
        readBlocks();
        readEntities();
        readLayouts();
        readObjects();
        readMLineStyles();
        keepHandleSeedAboveObjects();
        m_drawing->preview = QByteArray(reinterpret_cast<const char*>(m_file.preview.data()),
                                        qsizetype(m_file.preview.size()));
        return m_drawing;
    }

private:
    const DwgObject* object(std::uint64_t handle) const
    {
        auto it = m_byHandle.find(handle);
        return it == m_byHandle.end() ? nullptr : &m_file.objects[it->second];
    }

    QString text(const std::string& raw)
    {
        if (m_wide)
            return QString::fromStdString(raw);
        return m_decoder.decode(QByteArrayView(raw.data(), qsizetype(raw.size())));
    }

    QString text(const Fields& f, std::string_view name) { return text(f.text(name)); }

    // The name of the table entry or block a handle refers to; empty when none.
    QString nameOf(std::uint64_t handle)
    {
        if (auto block = m_blockNames.find(handle); block != m_blockNames.end())
            return block->second;
        const DwgObject* o = object(handle);
        if (!o || o->status != DwgObject::Status::Decoded)
            return {};
        return text(o->fields, "name");
    }

    void readHeader()
    {
        const Fields& f = m_file.header.fields;
        Header& h = m_drawing->header;
        h.tileMode = f.integer("TILEMODE", 1) != 0;
        h.fillMode = static_cast<std::int16_t>(f.integer("FILLMODE", 1));
        h.psLtScale = f.integer("PSLTSCALE", 1) != 0;
        h.pdMode = static_cast<std::int16_t>(f.integer("PDMODE"));
        h.pdSize = f.real("PDSIZE");
        h.ltScale = f.real("LTSCALE", 1.0);
        h.celtScale = f.real("CELTSCALE", 1.0);
        h.textSize = f.real("TEXTSIZE", 0.2);
        if (!m_file.header.complete) {
            m_stats.headerProblem = QString::fromStdString(m_file.header.problem);
            return;
        }
        h.insBase = vec(f.point("INSBASE"));
        h.extMin = vec(f.point("EXTMIN"));
        h.extMax = vec(f.point("EXTMAX"));
        h.limMin = vec2(f.point("LIMMIN"));
        h.limMax = vec2(f.point("LIMMAX"));
        h.paperExtMin = vec(f.point("PEXTMIN"));
        h.paperExtMax = vec(f.point("PEXTMAX"));
        h.paperLimMin = vec2(f.point("PLIMMIN"));
        h.paperLimMax = vec2(f.point("PLIMMAX"));
        h.insUnits = static_cast<std::int16_t>(f.integer("INSUNITS"));
        // The packed flags store LWDISPLAY inverted; R13 and R14 have none.
        h.lwDisplay = f.has("flags") && (f.integer("flags") & 0x200) == 0;
        h.handSeed = f.handle("HANDSEED");
        if (QString style = nameOf(f.handle("TEXTSTYLE")); !style.isEmpty())
            h.textStyle = style;
    }

    void countObjects()
    {
        for (const DwgObject& o : m_file.objects) {
            ++m_stats.objects;
            switch (o.status) {
            case DwgObject::Status::Decoded: ++m_stats.decoded; break;
            case DwgObject::Status::Unknown:
                ++m_stats.unknown;
                ++m_stats.keptKinds[o.typeName];
                break;
            case DwgObject::Status::Misread:
                ++m_stats.misread;
                ++m_stats.keptKinds[o.typeName];
                break;
            }
        }
    }

    SymbolTable& table(const char* name)
    {
        for (SymbolTable& t : m_drawing->tables)
            if (t.name == QLatin1String(name))
                return t;
        SymbolTable t;
        t.name = QLatin1String(name);
        m_drawing->tables.push_back(std::move(t));
        return m_drawing->tables.back();
    }

    void readTables()
    {
        // The tables in the order DXF lists them.
        for (const char* name : {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"})
            table(name);
        for (const DwgObject& o : m_file.objects) {
            if (o.status != DwgObject::Status::Decoded)
                continue;
            const Fields& f = o.fields;
            const std::string& kind = o.typeName;
            if (kind == "LAYER") {
                table("LAYER").handle = o.owner;
                m_drawing->layers.push_back(layerOf(o));
            } else if (kind == "LTYPE") {
                table("LTYPE").handle = o.owner;
                m_drawing->linetypes.push_back(linetypeOf(o));
            } else if (kind == "STYLE") {
                table("STYLE").handle = o.owner;
                m_drawing->textStyles.push_back(styleOf(o));
            } else if (kind == "BLOCK_HEADER") {
                table("BLOCK_RECORD").handle = o.owner;
            } else if (kind == "VPORT" || kind == "VIEW" || kind == "UCS" || kind == "APPID" || kind == "DIMSTYLE") {
                SymbolTable& t = table(kind.c_str());
                t.handle = o.owner;
                t.records.push_back({text(f, "name"), o.handle, {}});
            }
        }
    }

    Layer layerOf(const DwgObject& o)
    {
        const Fields& f = o.fields;
        Layer layer;
        layer.name = text(f, "name");
        layer.handle = o.handle;
        Colour c = f.colour("colour");
        layer.on = c.index >= 0;
        layer.color = colorOf(c);
        layer.color.index = static_cast<std::int16_t>(std::abs(c.index));
        if (m_file.release >= Release::R2000) {
            std::int64_t flags = f.integer("flags");
            layer.frozen = flags & 0x01;
            layer.on = layer.on && !(flags & 0x02);
            layer.locked = flags & 0x08;
            layer.plot = flags & 0x10;
            layer.lineweight = lineweightFromCode(unsigned((flags & 0x3E0) >> 5));
        } else {
            layer.frozen = f.integer("frozen");
            layer.on = layer.on && f.integer("on");
            layer.locked = f.integer("locked");
        }
        layer.flags = static_cast<std::int16_t>((layer.frozen ? 1 : 0) | (layer.locked ? 4 : 0) |
                                                (f.integer("xrefDependent") ? 16 : 0));
        QString linetype = nameOf(f.handle("linetype"));
        if (!linetype.isEmpty())
            layer.linetype = linetype;
        layer.plotStyle = f.handle("plotStyle");
        return layer;
    }

    Linetype linetypeOf(const DwgObject& o)
    {
        const Fields& f = o.fields;
        Linetype lt;
        lt.name = text(f, "name");
        lt.handle = o.handle;
        lt.description = text(f, "description");
        lt.patternLength = f.real("patternLength");
        lt.flags = static_cast<std::int16_t>(f.integer("xrefDependent") ? 16 : 0);
        const std::vector<Fields>& shapes = f.list("dashShapes");
        const std::vector<Fields>& dashes = f.list("dashes");
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            const Fields& d = dashes[i];
            LinetypeElement e;
            e.length = d.real("length");
            e.complexType = static_cast<std::int16_t>(d.integer("shapeFlag"));
            e.shapeNumber = static_cast<std::int16_t>(d.integer("shapeNumber"));
            e.scale = d.real("scale", 1.0);
            e.rotation = d.real("rotation");
            e.offsetX = d.real("offsetX");
            e.offsetY = d.real("offsetY");
            if (i < shapes.size())
                e.style = shapes[i].handle("shapeFile");
            lt.elements.push_back(e);
        }
        return lt;
    }

    TextStyle styleOf(const DwgObject& o)
    {
        const Fields& f = o.fields;
        TextStyle s;
        s.name = text(f, "name");
        s.handle = o.handle;
        s.fontFile = text(f, "fontName");
        s.bigFontFile = text(f, "bigFontName");
        s.height = f.real("fixedHeight");
        s.widthFactor = f.real("widthFactor", 1.0);
        s.oblique = f.real("oblique");
        s.generation = static_cast<std::int16_t>(f.integer("generation"));
        s.flags = static_cast<std::int16_t>((f.integer("shapeFile") ? 1 : 0) | (f.integer("vertical") ? 4 : 0) |
                                            (f.integer("xrefDependent") ? 16 : 0));
        return s;
    }

    // The block table in its order: model space, the active paper space,
    // then the entries its control object lists.
    std::vector<const DwgObject*> blockRecordsInOrder()
    {
        std::vector<std::uint64_t> order;
        for (const DwgObject& o : m_file.objects) {
            if (o.status == DwgObject::Status::Decoded && o.typeName == "BLOCK_CONTROL") {
                m_modelSpace = o.fields.handle("modelSpace");
                m_paperSpace = o.fields.handle("paperSpace");
                order = {m_modelSpace, m_paperSpace};
                for (std::uint64_t h : o.fields.handleList("entries"))
                    order.push_back(h);
                break;
            }
        }
        std::vector<const DwgObject*> out;
        std::unordered_map<std::uint64_t, bool> taken;
        auto take = [&](const DwgObject* o) {
            if (o && o->status == DwgObject::Status::Decoded && o->typeName == "BLOCK_HEADER" && !taken[o->handle]) {
                taken[o->handle] = true;
                out.push_back(o);
            }
        };
        for (std::uint64_t h : order)
            take(object(h));
        for (const DwgObject& o : m_file.objects)
            take(&o);
        return out;
    }

    // Anonymous blocks are stored by their prefix alone ("*D", "*Paper_Space");
    // they get numbers, as DXF shows them, in table order.
    QString uniqueName(const DwgObject& o, QString name, int& paperNumber, int& anonymousNumber)
    {
        if (name.compare(QLatin1String("*Paper_Space"), Qt::CaseInsensitive) == 0) {
            if (o.handle == m_paperSpace)
                return name;
            return name + QString::number(paperNumber++);
        }
        static const QRegularExpression prefixOnly(QStringLiteral("^\\*[A-Za-z]$"));
        if (prefixOnly.match(name).hasMatch())
            return name + QString::number(++anonymousNumber);
        return name;
    }

    void readBlocks()
    {
        int paperNumber = 0, anonymousNumber = 0;
        for (const DwgObject* record : blockRecordsInOrder()) {
            const DwgObject& o = *record;
            const Fields& f = o.fields;
            Block b;
            b.name = uniqueName(o, text(f, "name"), paperNumber, anonymousNumber);
            m_blockNames[o.handle] = b.name;
            b.recordHandle = o.handle;
            b.beginHandle = f.handle("blockEntity");
            b.endHandle = f.handle("endBlock");
            b.layout = f.handle("layout");
            b.basePoint = vec(f.point("basePoint"));
            b.flags = static_cast<std::uint16_t>(
                (f.integer("anonymous") ? Block::Anonymous : 0) | (f.integer("hasAttribs") ? Block::HasAttributes : 0) |
                (f.integer("isXref") ? Block::External : 0) | (f.integer("isOverlay") ? Block::Overlay : 0) |
                (f.integer("xrefDependent") ? Block::XrefDependent : 0));
            b.xrefPath = text(f, "xrefPath");
            b.description = text(f, "description");
            if (const DwgObject* begin = object(b.beginHandle)) {
                QString layer = nameOf(begin->layer);
                if (!layer.isEmpty())
                    b.layer = layer;
            }
            m_blockIndex[o.handle] = m_drawing->blocks.size();
            m_drawing->blocks.push_back(std::move(b));
        }
        if (!m_blockIndex.count(m_modelSpace) || !m_blockIndex.count(m_paperSpace)) {
            for (const Block& b : m_drawing->blocks) {
                if (b.isModelSpace() && !m_blockIndex.count(m_modelSpace))
                    m_modelSpace = b.recordHandle;
                else if (b.name.compare(QLatin1String("*Paper_Space"), Qt::CaseInsensitive) == 0 &&
                         !m_blockIndex.count(m_paperSpace))
                    m_paperSpace = b.recordHandle;
            }
        }
    }

    EntityProperties propertiesOf(const DwgObject& o)
    {
        EntityProperties p;
        p.handle = o.handle;
        p.owner = o.owner;
        QString layer = nameOf(o.layer);
        if (!layer.isEmpty())
            p.layer = layer;
        switch (o.linetypeFlags) {
        case 1: p.linetype = QStringLiteral("BYBLOCK"); break;
        case 2: p.linetype = QStringLiteral("CONTINUOUS"); break;
        case 3: p.linetype = nameOf(o.linetype); break;
        default: break;
        }
        p.color = colorOf(o.colour);
        p.lineweight = o.lineweight;
        p.linetypeScale = o.linetypeScale;
        p.visible = !o.invisible;
        const Fields& f = o.fields;
        if (const FieldValue* e = f.find("extrusion"); e && e->kind == FieldValue::Kind::Point)
            p.extrusion = vec(e->p);
        p.thickness = f.real("thickness");
        return p;
    }

    static bool isVertex(const std::string& kind) { return kind.rfind("VERTEX_", 0) == 0; }
    static bool isPolyline(const std::string& kind) { return kind.rfind("POLYLINE_", 0) == 0; }

    void readEntities()
    {
        // Children (vertices, attributes) first, so their parents can take them.
        std::unordered_map<std::uint64_t, std::vector<const DwgObject*>> children;
        for (const DwgObject& o : m_file.objects) {
            if (!o.isEntity)
                continue;
            if (isVertex(o.typeName) || o.typeName == "ATTRIB" || o.typeName == "SEQEND")
                children[o.owner].push_back(&o);
        }
        for (const DwgObject& o : m_file.objects) {
            if (!o.isEntity || o.typeName == "BLOCK" || o.typeName == "ENDBLK" || isVertex(o.typeName) ||
                o.typeName == "ATTRIB" || o.typeName == "SEQEND")
                continue;
            std::uint64_t owner = o.entityMode == 2 ? m_modelSpace : o.entityMode == 1 ? m_paperSpace : o.owner;
            auto block = m_blockIndex.find(owner);
            if (block == m_blockIndex.end()) {
                ++m_stats.orphans;
                continue;
            }
            Entity e;
            e.properties = propertiesOf(o);
            e.properties.owner = owner;
            Block& target = m_drawing->blocks[block->second];
            e.properties.paperSpace = target.isPaperSpace();
            e.geometry = geometryOf(o, children[o.handle]);
            target.entities.push_back(std::move(e));
        }
        orderEntities();
        numberViewports();
    }

    // From 2004 on a block lists its entities in drawing order.
    void orderEntities()
    {
        for (const DwgObject& o : m_file.objects) {
            if (o.status != DwgObject::Status::Decoded || o.typeName != "BLOCK_HEADER")
                continue;
            std::vector<std::uint64_t> order = o.fields.handleList("entities");
            if (order.empty())
                continue;
            std::unordered_map<std::uint64_t, std::size_t> rank;
            for (std::size_t i = 0; i < order.size(); ++i)
                rank.emplace(order[i], i);
            Block& b = m_drawing->blocks[m_blockIndex[o.handle]];
            std::stable_sort(b.entities.begin(), b.entities.end(), [&](const Entity& x, const Entity& y) {
                auto rx = rank.find(x.properties.handle);
                auto ry = rank.find(y.properties.handle);
                std::size_t a = rx == rank.end() ? SIZE_MAX : rx->second;
                std::size_t c = ry == rank.end() ? SIZE_MAX : ry->second;
                return a < c;
            });
        }
    }

    // Viewports carry no number in the file: the layout's first is the sheet.
    void numberViewports()
    {
        for (Block& b : m_drawing->blocks) {
            std::int16_t id = 0;
            for (Entity& e : b.entities) {
                if (Viewport* v = e.as<Viewport>()) {
                    ++id;
                    v->id = id;
                    v->status = (v->flags & 0x20000) ? 0 : id;
                }
            }
        }
    }

    Text textOf(const Fields& f)
    {
        Text t;
        double z = f.real("elevation");
        Point3 ins = f.point("insertion");
        t.insertion = {ins.x, ins.y, z};
        Point3 al = f.has("alignment") ? f.point("alignment") : ins;
        t.alignment = {al.x, al.y, z};
        t.height = f.real("height");
        t.rotation = f.real("rotation");
        t.widthFactor = f.real("widthFactor", 1.0);
        t.oblique = f.real("oblique");
        QString style = nameOf(f.handle("style"));
        if (!style.isEmpty())
            t.style = style;
        t.value = text(f, "value");
        t.generation = static_cast<std::int16_t>(f.integer("generation"));
        t.horizontal = static_cast<std::int16_t>(f.integer("horizontal"));
        t.vertical = static_cast<std::int16_t>(f.integer("vertical"));
        return t;
    }

    Attribute attributeOf(const DwgObject& o)
    {
        Attribute a;
        a.properties = propertiesOf(o);
        a.text = textOf(o.fields);
        a.tag = text(o.fields, "tag");
        a.prompt = text(o.fields, "prompt");
        a.flags = static_cast<std::int16_t>(o.fields.integer("flags"));
        return a;
    }

    Geometry geometryOf(const DwgObject& o, const std::vector<const DwgObject*>& children)
    {
        const std::string& k = o.typeName;
        if (o.status != DwgObject::Status::Decoded)
            return UnknownEntity{dxfName(k)};
        const Fields& f = o.fields;
        if (k == "LINE")
            return Line{vec(f.point("start")), vec(f.point("end"))};
        if (k == "CIRCLE")
            return Circle{vec(f.point("center")), f.real("radius")};
        if (k == "ARC")
            return Arc{vec(f.point("center")), f.real("radius"), f.real("startAngle"), f.real("endAngle")};
        if (k == "POINT")
            return Point{{f.real("x"), f.real("y"), f.real("z")}, f.real("xAxisAngle")};
        if (k == "ELLIPSE")
            return Ellipse{vec(f.point("center")), vec(f.point("majorAxis")), f.real("ratio", 1.0),
                           f.real("startParam"), f.real("endParam")};
        if (k == "RAY")
            return Ray{vec(f.point("base")), vec(f.point("direction"))};
        if (k == "XLINE")
            return XLine{vec(f.point("base")), vec(f.point("direction"))};
        if (k == "SOLID" || k == "TRACE") {
            std::array<Vec3, 4> c;
            double z = f.real("elevation");
            const char* names[] = {"corner1", "corner2", "corner3", "corner4"};
            for (int i = 0; i < 4; ++i) {
                Point3 p = f.point(names[i]);
                c[i] = {p.x, p.y, z};
            }
            if (k == "SOLID")
                return Solid{c};
            return Trace{c};
        }
        if (k == "3DFACE") {
            Face3d face;
            const char* names[] = {"corner1", "corner2", "corner3", "corner4"};
            for (int i = 0; i < 4; ++i)
                face.corners[i] = vec(f.point(names[i]));
            face.invisibleEdges = static_cast<std::int16_t>(f.integer("invisibleEdges"));
            return face;
        }
        if (k == "TEXT")
            return textOf(f);
        if (k == "ATTDEF")
            return AttributeDefinition{attributeOf(o)};
        if (k == "MTEXT")
            return mtextOf(f);
        if (k == "INSERT" || k == "MINSERT")
            return insertOf(f, children);
        if (k == "LWPOLYLINE")
            return lwPolylineOf(f);
        if (isPolyline(k))
            return polylineOf(k, f, children);
        if (k == "SPLINE")
            return splineOf(f);
        if (k.rfind("DIMENSION_", 0) == 0)
            return dimensionOf(k, f);
        if (k == "LEADER") {
            Leader l;
            for (const Fields& p : f.list("points"))
                l.vertices.push_back(vec(p.point("point")));
            l.spline = f.integer("pathType") == 1;
            l.arrowhead = f.integer("arrowheadOn", 1) != 0;
            l.annotation = f.handle("annotation");
            if (QString style = nameOf(f.handle("dimensionStyle")); !style.isEmpty())
                l.style = style;
            return l;
        }
        if (k == "MLINE")
            return multilineOf(f);
        if (k == "VIEWPORT")
            return viewportOf(f);
        if (k == "HATCH")
            return hatchOf(f);
        return UnknownEntity{dxfName(k)};
    }

    // The DXF name of a kind the reader names after its stored variant.
    static QString dxfName(const std::string& kind)
    {
        if (kind.rfind("DIMENSION_", 0) == 0)
            return QStringLiteral("DIMENSION");
        if (kind.rfind("POLYLINE_", 0) == 0)
            return QStringLiteral("POLYLINE");
        if (kind.rfind("VERTEX_", 0) == 0)
            return QStringLiteral("VERTEX");
        if (kind == "MINSERT")
            return QStringLiteral("INSERT");
        return QString::fromStdString(kind);
    }

    MText mtextOf(const Fields& f)
    {
        MText m;
        m.insertion = vec(f.point("insertion"));
        m.xDirection = vec(f.point("xDirection"));
        m.height = f.real("height");
        m.rectangleWidth = f.real("rectangleWidth");
        m.rotation = std::atan2(m.xDirection.y, m.xDirection.x);
        m.lineSpacing = f.real("lineSpacing", 1.0);
        m.attachment = static_cast<std::int16_t>(f.integer("attachment", 1));
        m.drawingDirection = static_cast<std::int16_t>(f.integer("drawingDirection", 1));
        QString style = nameOf(f.handle("style"));
        if (!style.isEmpty())
            m.style = style;
        m.value = text(f, "value");
        return m;
    }

    MLine multilineOf(const Fields& f)
    {
        MLine m;
        if (QString style = nameOf(f.handle("style")); !style.isEmpty())
            m.style = style;
        m.scale = f.real("scale", 1.0);
        m.justification = static_cast<std::int16_t>(f.integer("justification"));
        m.flags = static_cast<std::int16_t>(f.integer("flags"));
        m.base = vec(f.point("base"));
        for (const Fields& v : f.list("vertices")) {
            MLine::Vertex& vertex = m.vertices.emplace_back();
            vertex.position = vec(v.point("position"));
            vertex.direction = vec(v.point("direction"));
            vertex.miter = vec(v.point("miter"));
            for (const Fields& element : v.list("elements")) {
                std::vector<double>& params = vertex.elementParams.emplace_back();
                for (const Fields& p : element.list("params"))
                    params.push_back(p.real("value"));
            }
        }
        return m;
    }

    Insert insertOf(const Fields& f, const std::vector<const DwgObject*>& children)
    {
        Insert ins;
        ins.blockName = nameOf(f.handle("block"));
        ins.insertion = vec(f.point("insertion"));
        ins.scale = vec(f.point("scale"));
        ins.rotation = f.real("rotation");
        ins.columns = static_cast<std::int16_t>(f.integer("columns", 1));
        ins.rows = static_cast<std::int16_t>(f.integer("rows", 1));
        ins.columnSpacing = f.real("columnSpacing");
        ins.rowSpacing = f.real("rowSpacing");
        for (const DwgObject* child : children) {
            if (child->typeName == "ATTRIB" && child->status == DwgObject::Status::Decoded)
                ins.attributes.push_back(attributeOf(*child));
            else if (child->typeName == "SEQEND")
                ins.seqendHandle = child->handle;
        }
        return ins;
    }

    LwPolyline lwPolylineOf(const Fields& f)
    {
        LwPolyline pl;
        std::int64_t flag = f.integer("flag");
        pl.closed = flag & 512;
        pl.plinegen = flag & 256;
        pl.constantWidth = f.real("constWidth");
        pl.elevation = f.real("elevation");
        const auto& points = f.list("points");
        const auto& bulges = f.list("bulges");
        const auto& widths = f.list("widths");
        for (std::size_t i = 0; i < points.size(); ++i) {
            PolyVertex v;
            v.position = vec2(points[i].point("point"));
            if (i < bulges.size())
                v.bulge = bulges[i].real("bulge");
            if (i < widths.size()) {
                v.startWidth = widths[i].real("start");
                v.endWidth = widths[i].real("end");
            }
            pl.vertices.push_back(v);
        }
        return pl;
    }

    Polyline polylineOf(const std::string& k, const Fields& f, const std::vector<const DwgObject*>& children)
    {
        Polyline pl;
        if (k == "POLYLINE_2D") {
            pl.flags = static_cast<std::uint16_t>(f.integer("flags"));
            pl.startWidth = f.real("startWidth");
            pl.endWidth = f.real("endWidth");
            pl.elevation = f.real("elevation");
        } else if (k == "POLYLINE_3D") {
            pl.flags = static_cast<std::uint16_t>(Polyline::Is3d | ((f.integer("closedFlags") & 1) ? Polyline::Closed : 0));
        } else if (k == "POLYLINE_PFACE") {
            pl.flags = Polyline::PolyfaceMesh;
            pl.meshM = static_cast<std::int32_t>(f.integer("numVertices"));
            pl.meshN = static_cast<std::int32_t>(f.integer("numFaces"));
        } else {
            pl.flags = static_cast<std::uint16_t>(f.integer("flags") | Polyline::PolygonMesh);
            pl.meshM = static_cast<std::int32_t>(f.integer("mCount"));
            pl.meshN = static_cast<std::int32_t>(f.integer("nCount"));
        }
        std::vector<const DwgObject*> vertices = children;
        std::vector<std::uint64_t> order = f.handleList("vertices");
        if (!order.empty()) {
            std::unordered_map<std::uint64_t, std::size_t> rank;
            for (std::size_t i = 0; i < order.size(); ++i)
                rank.emplace(order[i], i);
            std::stable_sort(vertices.begin(), vertices.end(), [&](const DwgObject* a, const DwgObject* b) {
                auto ra = rank.find(a->handle), rb = rank.find(b->handle);
                return (ra == rank.end() ? SIZE_MAX : ra->second) < (rb == rank.end() ? SIZE_MAX : rb->second);
            });
        }
        for (const DwgObject* child : vertices) {
            if (child->typeName == "SEQEND") {
                pl.seqendHandle = child->handle;
                continue;
            }
            if (!isVertex(child->typeName) || child->status != DwgObject::Status::Decoded)
                continue;
            const Fields& v = child->fields;
            Polyline::Vertex vx;
            vx.handle = child->handle;
            vx.layer = nameOf(child->layer);
            vx.flags = static_cast<std::uint16_t>(v.integer("flags"));
            if (child->typeName == "VERTEX_PFACE_FACE") {
                vx.flags |= Polyline::Vertex::PolyfaceFace;
                vx.faceIndices = {static_cast<std::int32_t>(v.integer("index1")),
                                  static_cast<std::int32_t>(v.integer("index2")),
                                  static_cast<std::int32_t>(v.integer("index3")),
                                  static_cast<std::int32_t>(v.integer("index4"))};
            } else {
                vx.position = vec(v.point("point"));
                vx.startWidth = v.real("startWidth");
                vx.endWidth = v.real("endWidth");
                vx.bulge = v.real("bulge");
            }
            pl.vertices.push_back(vx);
        }
        return pl;
    }

    Spline splineOf(const Fields& f)
    {
        Spline s;
        s.degree = static_cast<std::int32_t>(f.integer("degree", 3));
        s.flags = static_cast<std::uint16_t>((f.integer("closed") ? Spline::Closed : 0) |
                                             (f.integer("periodic") ? Spline::Periodic : 0) |
                                             (f.integer("rational") ? Spline::Rational : 0));
        for (const Fields& k : f.list("knots"))
            s.knots.push_back(k.real("knot"));
        bool weighted = f.integer("weighted") != 0;
        for (const Fields& c : f.list("controlPoints")) {
            s.controlPoints.push_back(vec(c.point("point")));
            if (weighted)
                s.weights.push_back(c.real("weight", 1.0));
        }
        for (const Fields& p : f.list("fitPoints"))
            s.fitPoints.push_back(vec(p.point("point")));
        s.startTangent = vec(f.point("startTangent"));
        s.endTangent = vec(f.point("endTangent"));
        // A spline drawn through fit points is kept by them alone; its curve
        // is derived as the CAD application derives it.
        deriveControlPoints(s);
        return s;
    }

    Dimension dimensionOf(const std::string& k, const Fields& f)
    {
        Dimension d;
        d.blockName = nameOf(f.handle("block"));
        QString style = nameOf(f.handle("dimstyle"));
        if (!style.isEmpty())
            d.style = style;
        static const std::pair<const char*, std::int16_t> kKinds[] = {
            {"DIMENSION_LINEAR", 0}, {"DIMENSION_ALIGNED", 1}, {"DIMENSION_ANG2LN", 2},
            {"DIMENSION_DIAMETER", 3}, {"DIMENSION_RADIUS", 4}, {"DIMENSION_ANG3PT", 5}, {"DIMENSION_ORDINATE", 6},
        };
        for (const auto& [name, code] : kKinds)
            if (k == name)
                d.type = code;
        // The block belongs to this dimension alone; ordinates say their axis.
        d.type = static_cast<std::int16_t>(d.type | 32);
        if (k == "DIMENSION_ORDINATE" && (f.integer("flags2") & 1))
            d.type = static_cast<std::int16_t>(d.type | 64);
        d.definitionPoint = vec(f.point("defPoint"));
        Point3 mid = f.point("textMidpoint");
        d.textMidpoint = {mid.x, mid.y, f.real("elevation")};
        d.blockInsertion = vec(f.point("blockInsertion"));
        const char* points[] = {"point13", "point14", "point15", "point16"};
        for (int i = 0; i < 4; ++i)
            d.points[i] = vec(f.point(points[i]));
        d.measurement = f.real("measurement");
        d.rotation = f.real("rotation");
        d.text = text(f, "text");
        return d;
    }

    Hatch hatchOf(const Fields& f)
    {
        Hatch h;
        h.patternName = text(f, "patternName");
        h.solid = f.integer("solid") != 0;
        h.associative = f.integer("associative") != 0;
        h.style = static_cast<std::int16_t>(f.integer("style"));
        h.patternType = static_cast<std::int16_t>(f.integer("patternType", 1));
        h.patternAngle = f.real("patternAngle");
        h.patternScale = f.real("patternScale", 1.0);
        h.doubled = f.integer("doubled") != 0;
        h.elevation = f.real("elevation");
        for (const Fields& p : f.list("paths")) {
            HatchPath path;
            path.flags = static_cast<std::uint32_t>(p.integer("flag"));
            if (path.flags & HatchPath::Polyline) {
                path.closed = p.integer("closed") != 0;
                for (const Fields& v : p.list("vertices")) {
                    PolyVertex vertex;
                    vertex.position = vec2(v.point("point"));
                    vertex.bulge = v.real("bulge");
                    path.vertices.push_back(vertex);
                }
            } else {
                for (const Fields& e : p.list("edges")) {
                    HatchEdge edge;
                    edge.kind = static_cast<HatchEdge::Kind>(e.integer("kind"));
                    edge.start = vec2(e.point("start"));
                    edge.end = vec2(e.point("end"));
                    edge.radius = e.real("radius");
                    edge.startAngle = e.real("startAngle");
                    edge.endAngle = e.real("endAngle");
                    edge.counterClockwise = e.integer("ccw", 1) != 0;
                    if (edge.kind == HatchEdge::Kind::Spline) {
                        Spline& s = edge.spline;
                        s.degree = static_cast<std::int32_t>(e.integer("degree", 3));
                        bool rational = e.integer("rational") != 0;
                        s.flags = static_cast<std::uint16_t>((rational ? Spline::Rational : 0) |
                                                             (e.integer("periodic") ? Spline::Periodic : 0));
                        for (const Fields& k : e.list("knots"))
                            s.knots.push_back(k.real("knot"));
                        for (const Fields& c : e.list("controlPoints")) {
                            s.controlPoints.push_back(vec(c.point("point")));
                            if (rational)
                                s.weights.push_back(c.real("weight", 1.0));
                        }
                        for (const Fields& fit : e.list("fitPoints"))
                            s.fitPoints.push_back(vec(fit.point("point")));
                        s.startTangent = vec(e.point("startTangent"));
                        s.endTangent = vec(e.point("endTangent"));
                    }
                    path.edges.push_back(std::move(edge));
                }
            }
            h.paths.push_back(std::move(path));
        }
        for (const Fields& l : f.list("patternLines")) {
            HatchPatternLine line;
            line.angle = l.real("angle");
            line.base = vec2(l.point("base"));
            line.offset = vec2(l.point("offset"));
            for (const Fields& dash : l.list("dashes"))
                line.dashes.push_back(dash.real("length"));
            h.patternLines.push_back(std::move(line));
        }
        return h;
    }

    Viewport viewportOf(const Fields& f)
    {
        Viewport v;
        v.center = vec(f.point("center"));
        v.width = f.real("width");
        v.height = f.real("height");
        v.viewCenter = vec2(f.point("viewCenter"));
        v.viewTarget = vec(f.point("viewTarget"));
        if (f.has("viewDirection"))
            v.viewDirection = vec(f.point("viewDirection"));
        v.viewHeight = f.real("viewHeight");
        v.twist = f.real("twist");
        v.flags = static_cast<std::uint32_t>(f.integer("statusFlags"));
        v.plotStyleSheet = text(f, "styleSheet");
        v.clipBoundary = f.handle("clipBoundary");
        for (std::uint64_t layer : f.handleList("frozenLayers")) {
            QString name = nameOf(layer);
            if (!name.isEmpty())
                v.frozenLayers.push_back(name);
        }
        return v;
    }

    void readLayouts()
    {
        for (const DwgObject& o : m_file.objects) {
            if (o.status != DwgObject::Status::Decoded || o.typeName != "LAYOUT")
                continue;
            const Fields& f = o.fields;
            Layout l;
            l.name = text(f, "name");
            l.handle = o.handle;
            l.tabOrder = static_cast<std::int16_t>(f.integer("tabOrder"));
            l.block = f.handle("block");
            l.blockName = nameOf(l.block);
            l.limMin = vec2(f.point("limMin"));
            l.limMax = vec2(f.point("limMax"));
            l.extMin = vec(f.point("extMin"));
            l.extMax = vec(f.point("extMax"));
            l.insBase = vec(f.point("insBase"));
            PlotSettings& p = l.plot;
            p.pageSetupName = text(f, "pageSetupName");
            p.configName = text(f, "configName");
            p.canonicalMediaName = text(f, "mediaName");
            p.plotViewName = text(f, "plotViewName");
            p.styleSheet = text(f, "styleSheet");
            p.marginLeft = f.real("marginLeft");
            p.marginBottom = f.real("marginBottom");
            p.marginRight = f.real("marginRight");
            p.marginTop = f.real("marginTop");
            p.paperWidth = f.real("paperWidth");
            p.paperHeight = f.real("paperHeight");
            p.plotOrigin = vec2(f.point("plotOrigin"));
            p.windowMin = vec2(f.point("windowMin"));
            p.windowMax = vec2(f.point("windowMax"));
            p.scaleNumerator = f.real("scaleNumerator", 1.0);
            p.scaleDenominator = f.real("scaleDenominator", 1.0);
            p.flags = static_cast<std::uint16_t>(f.integer("plotFlags"));
            p.paperUnits = static_cast<PlotSettings::PaperUnits>(f.integer("paperUnits", 1));
            p.rotation = static_cast<std::int16_t>(f.integer("rotation"));
            p.plotType = static_cast<PlotSettings::PlotType>(f.integer("plotType", 5));
            p.standardScaleType = static_cast<std::int16_t>(f.integer("scaleType"));
            p.standardScale = f.real("scaleFactor", 1.0);
            p.paperImageOrigin = vec2(f.point("paperImageOrigin"));
            m_drawing->layouts.push_back(std::move(l));
        }
        // The layout shown: model space, or the one that owns the active paper space.
        Header& h = m_drawing->header;
        h.activeLayoutName = QStringLiteral("Model");
        if (!h.tileMode)
            for (const Layout& l : m_drawing->layouts)
                if (l.block == m_paperSpace)
                    h.activeLayoutName = l.name;
    }

    // Multiline styles. Their elements name a linetype by handle from 2018
    // on; before, by its place among the linetype table's entries, with two
    // numbers kept for by layer and by block.
    void readMLineStyles()
    {
        // The linetype table's control object owns its entries (see readTables).
        std::vector<std::uint64_t> linetypes;
        if (const DwgObject* control = object(table("LTYPE").handle);
            control && control->status == DwgObject::Status::Decoded)
            linetypes = control->fields.handleList("entries");
        for (const DwgObject& o : m_file.objects) {
            if (o.typeName != "MLINESTYLE" || o.status != DwgObject::Status::Decoded)
                continue;
            const Fields& f = o.fields;
            MLineStyle s;
            s.name = text(f, "name");
            s.handle = o.handle;
            s.flags = static_cast<std::int16_t>(f.integer("flags"));
            s.fillColor = colorOf(f.colour("fillColour"));
            for (const Fields& e : f.list("elements")) {
                MLineStyle::Element& element = s.elements.emplace_back();
                element.offset = e.real("offset");
                element.color = colorOf(e.colour("colour"));
                if (e.has("linetype")) {
                    element.linetype = nameOf(e.handle("linetype"));
                } else {
                    const std::int64_t index = e.integer("linetypeIndex");
                    if (index == 32766)
                        element.linetype = QStringLiteral("BYBLOCK");
                    else if (index >= 0 && std::size_t(index) < linetypes.size())
                        element.linetype = nameOf(linetypes[std::size_t(index)]);
                }
            }
            m_drawing->mlineStyles.push_back(std::move(s));
        }
    }

    // Handles made later (binding an external reference) must not repeat one
    // the file uses, even when its header did not give the next free one.
    void keepHandleSeedAboveObjects()
    {
        Header& h = m_drawing->header;
        for (const DwgObject& o : m_file.objects)
            if (o.handle >= h.handSeed)
                h.handSeed = o.handle + 1;
    }

    // Objects other than table entries and layouts: kept by kind, handle and owner.
    void readObjects()
    {
        static const char* const kModelled[] = {"LAYER", "LTYPE", "STYLE", "BLOCK_HEADER", "VPORT", "VIEW",
                                                "UCS", "APPID", "DIMSTYLE", "LAYOUT"};
        for (const DwgObject& o : m_file.objects) {
            if (o.isEntity)
                continue;
            if (std::find(std::begin(kModelled), std::end(kModelled), o.typeName) != std::end(kModelled) &&
                o.status == DwgObject::Status::Decoded)
                continue;
            if (o.typeName.size() > 8 && o.typeName.compare(o.typeName.size() - 8, 8, "_CONTROL") == 0)
                continue;
            ObjectRecord r;
            r.type = QString::fromStdString(o.typeName);
            r.handle = o.handle;
            r.owner = o.owner;
            m_drawing->objects.push_back(std::move(r));
        }
    }

    const DwgFile& m_file;
    ReadStats& m_stats;
    std::shared_ptr<Drawing> m_drawing;
    bool m_wide = false;
    QStringDecoder m_decoder;
    std::unordered_map<std::uint64_t, std::size_t> m_byHandle;
    std::unordered_map<std::uint64_t, std::size_t> m_blockIndex;
    std::unordered_map<std::uint64_t, QString> m_blockNames;
    std::uint64_t m_modelSpace = 0;
    std::uint64_t m_paperSpace = 0;
};

} // namespace

std::shared_ptr<Drawing> buildDrawing(const DwgFile& file, ReadStats& stats)
{
    return Importer(file, stats).run();
}

} // namespace cadhost::engine::dwg
