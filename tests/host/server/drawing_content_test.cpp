// Layouts, model and paper space, blocks, entities and external references
// of open drawings, called directly as the bus adapter calls them.

#include "drawing_io.h"
#include "server/application.h"
#include "support/corpus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace cadhost::server {
namespace {

// Text DXF of release 2000, written group by group.
class DxfText {
public:
    DxfText& operator()(int code, const QString& value)
    {
        text_ += QStringLiteral("%1\r\n%2\r\n").arg(code, 3).arg(value);
        return *this;
    }
    DxfText& operator()(int code, double value) { return (*this)(code, QString::number(value, 'g', 17)); }
    DxfText& section(const char* name) { return (*this)(0, "SECTION")(2, name); }
    DxfText& endsec() { return (*this)(0, "ENDSEC"); }
    bool save(const QString& path) const
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text_.toUtf8()) == text_.toUtf8().size();
    }

private:
    QString text_;
};

struct BlockSpec {
    QString name;
    QString handle;      // block record
    int flags = 0;
    QString xrefPath;
    QString layoutHandle;
};

void header(DxfText& d, const QString& handSeed)
{
    d.section("HEADER")(9, "$ACADVER")(1, "AC1015")(9, "$DWGCODEPAGE")(3, "ANSI_1252")(9, "$HANDSEED")(5, handSeed).endsec();
}

void tables(DxfText& d, const QStringList& layers, const QList<BlockSpec>& blocks)
{
    d.section("TABLES");
    d(0, "TABLE")(2, "LAYER")(5, "2")(100, "AcDbSymbolTable")(70, QString::number(layers.size()));
    int h = 0x10;
    for (const QString& layer : layers)
        d(0, "LAYER")(5, QString::number(h++, 16).toUpper())(100, "AcDbSymbolTableRecord")(100, "AcDbLayerTableRecord")(
            2, layer)(70, "0")(62, "7")(6, "Continuous");
    d(0, "ENDTAB");
    d(0, "TABLE")(2, "BLOCK_RECORD")(5, "1")(100, "AcDbSymbolTable")(70, QString::number(blocks.size()));
    for (const BlockSpec& b : blocks) {
        d(0, "BLOCK_RECORD")(5, b.handle)(100, "AcDbSymbolTableRecord")(100, "AcDbBlockTableRecord")(2, b.name);
        if (!b.layoutHandle.isEmpty())
            d(340, b.layoutHandle);
    }
    d(0, "ENDTAB").endsec();
}

void blocksSection(DxfText& d, const QList<BlockSpec>& blocks)
{
    d.section("BLOCKS");
    int h = 0x100;
    for (const BlockSpec& b : blocks) {
        d(0, "BLOCK")(5, QString::number(h++, 16).toUpper())(330, b.handle)(100, "AcDbEntity")(8, "0")(100, "AcDbBlockBegin")(
            2, b.name)(70, QString::number(b.flags))(10, 0.0)(20, 0.0)(30, 0.0)(3, b.name)(1, b.xrefPath);
        d(0, "ENDBLK")(5, QString::number(h++, 16).toUpper())(330, b.handle)(100, "AcDbEntity")(8, "0")(100, "AcDbBlockEnd");
    }
    d.endsec();
}

void line(DxfText& d, const QString& handle, const QString& layer, double x1, double y1, double x2, double y2,
          bool paper = false)
{
    d(0, "LINE")(5, handle)(100, "AcDbEntity");
    if (paper)
        d(67, "1");
    d(8, layer)(100, "AcDbLine")(10, x1)(20, y1)(30, 0.0)(11, x2)(21, y2)(31, 0.0);
}

void insert(DxfText& d, const QString& handle, const QString& block, double x, double y)
{
    d(0, "INSERT")(5, handle)(100, "AcDbEntity")(8, "0")(100, "AcDbBlockReference")(2, block)(10, x)(20, y)(30, 0.0);
}

void layout(DxfText& d, const QString& handle, const QString& name, int tab, const QString& block)
{
    d(0, "LAYOUT")(5, handle)(100, "AcDbPlotSettings")(1, "")(2, "None")(4, "")(6, "")(40, 0.0)(41, 0.0)(42, 0.0)(43, 0.0)(
        44, 0.0)(45, 0.0)(46, 0.0)(47, 0.0)(48, 0.0)(49, 0.0)(140, 0.0)(141, 0.0)(142, 1.0)(143, 1.0)(70, "688")(72, "1")(
        73, "0")(74, "5")(7, "")(75, "16")(147, 1.0)(148, 0.0)(149, 0.0)(100, "AcDbLayout")(1, name)(70, "1")(
        71, QString::number(tab))(10, 0.0)(20, 0.0)(11, 420.0)(21, 297.0)(12, 0.0)(22, 0.0)(32, 0.0)(14, 0.0)(24, 0.0)(
        34, 0.0)(15, 0.0)(25, 0.0)(35, 0.0)(146, 0.0)(13, 0.0)(23, 0.0)(33, 0.0)(16, 1.0)(26, 0.0)(36, 0.0)(17, 0.0)(
        27, 1.0)(37, 0.0)(76, "0")(330, block);
}

// An external drawing: two lines on WALLS, one circle on 0.
bool writeXref(const QString& path, double offset)
{
    DxfText d;
    header(d, "300");
    const QList<BlockSpec> blocks{{"*Model_Space", "1F", 0, "", ""}, {"*Paper_Space", "1E", 0, "", ""}};
    tables(d, {"0", "WALLS"}, blocks);
    blocksSection(d, blocks);
    d.section("ENTITIES");
    line(d, "200", "WALLS", offset, 0, offset + 10, 0);
    line(d, "201", "WALLS", offset, 0, offset, 10);
    d(0, "CIRCLE")(5, "202")(100, "AcDbEntity")(8, "0")(100, "AcDbCircle")(10, offset + 5)(20, 5.0)(30, 0.0)(40, 2.5);
    d.endsec();
    d.section("OBJECTS").endsec();
    d(0, "EOF");
    return d.save(path);
}

// The drawing: model space with a line and two references, sheets Layout1
// (with a line) and Layout2. XA is found beside the drawing (its path is
// relative, with Windows separators); XB's saved path leads nowhere.
bool writeHost(const QString& path)
{
    DxfText d;
    header(d, "500");
    const QList<BlockSpec> blocks{{"*Model_Space", "1F", 0, "", "22"},
                                  {"*Paper_Space", "1E", 0, "", "23"},
                                  {"*Paper_Space0", "1D", 0, "", "24"},
                                  {"XA", "30", 4, "refs\\xa.dxf", ""},
                                  {"XB", "31", 4, "C:\\old\\place\\xb.dxf", ""}};
    tables(d, {"0", "XA|WALLS"}, blocks);
    blocksSection(d, blocks);
    d.section("ENTITIES");
    line(d, "40", "0", 0, 0, 100, 50);
    insert(d, "41", "XA", 0, 0);
    insert(d, "42", "XB", 50, 0);
    line(d, "43", "0", 0, 0, 420, 297, true);
    d.endsec();
    d.section("OBJECTS");
    layout(d, "22", "Model", 0, "1F");
    layout(d, "23", "Layout1", 1, "1E");
    layout(d, "24", "Layout2", 2, "1D");
    d.endsec();
    d(0, "EOF");
    return d.save(path);
}

struct ContentFixture : ::testing::Test {
    std::shared_ptr<Application> app = Application::create([] {});
    QTemporaryDir dir;

    static ObjectPtr object(const QVariant& v) { return v.value<ObjectPtr>(); }
    static QList<ObjectPtr> items(const ObjectPtr& collection)
    {
        return collection->call("Items", {}).value<QList<ObjectPtr>>();
    }
    static QStringList names(const ObjectPtr& collection)
    {
        QStringList out;
        for (const ObjectPtr& o : items(collection))
            out << o->get("Name").toString();
        return out;
    }
    ObjectPtr open(const QString& path, bool readOnly = false)
    {
        return object(object(app->get("Documents"))->call("Open", {path, readOnly}));
    }
    static int dbmod(const ObjectPtr& document) { return document->call("GetVariable", {"DBMOD"}).toInt(); }
    QString path(const QString& name) const { return dir.filePath(name); }
};

// The description of the HostError the action throws; empty when none.
template <typename Action> QString errorOf(Action&& action)
{
    try {
        action();
    } catch (const HostError& e) {
        return e.description();
    }
    return {};
}

TEST_F(ContentFixture, LayoutsBlocksAndSpacesOfADrawing)
{
    ASSERT_TRUE(writeHost(path("plan.dxf")));
    const ObjectPtr doc = open(path("plan.dxf"));

    const ObjectPtr layouts = object(doc->get("Layouts"));
    EXPECT_EQ(layouts->get("Count").toInt(), 3);
    EXPECT_EQ(names(layouts), (QStringList{"Model", "Layout1", "Layout2"}));
    EXPECT_EQ(object(layouts->call("Item", {1})), object(layouts->call("Item", {"layout1"})));
    EXPECT_FALSE(errorOf([&] { layouts->call("Item", {"Layout9"}); }).isEmpty());

    EXPECT_EQ(names(object(doc->get("Blocks"))),
              (QStringList{"*Model_Space", "*Paper_Space", "*Paper_Space0", "XA", "XB"}));

    const ObjectPtr model = object(doc->get("ModelSpace"));
    EXPECT_EQ(model->get("Count").toInt(), 3);
    EXPECT_EQ(object(model->get("Layout"))->get("Name").toString(), "Model");
    const ObjectPtr paper = object(doc->get("PaperSpace"));
    EXPECT_EQ(paper->get("Count").toInt(), 1);
    EXPECT_EQ(object(paper->get("Layout"))->get("Name").toString(), "Layout1");

    // Making Layout2 active turns PaperSpace to its (empty) sheet.
    doc->put("ActiveLayout", layouts->call("Item", {"Layout2"}));
    EXPECT_EQ(object(doc->get("ActiveLayout"))->get("Name").toString(), "Layout2");
    EXPECT_EQ(object(paper->get("Layout"))->get("Name").toString(), "Layout2");
    EXPECT_EQ(paper->get("Count").toInt(), 0);
    doc->put("ActiveLayout", layouts->call("Item", {0}));
    EXPECT_EQ(object(doc->get("ActiveLayout"))->get("Name").toString(), "Model");
    EXPECT_EQ(object(paper->get("Layout"))->get("Name").toString(), "Layout2");

    // Only a layout of this drawing can be made active.
    EXPECT_FALSE(errorOf([&] { doc->put("ActiveLayout", QVariant::fromValue(model)); }).isEmpty());
}

TEST_F(ContentFixture, EntitiesShowTheirPropertiesAndGeometry)
{
    ASSERT_TRUE(writeHost(path("plan.dxf")));
    const ObjectPtr model = object(open(path("plan.dxf"))->get("ModelSpace"));
    const ObjectPtr line = object(model->call("Item", {0}));
    EXPECT_EQ(line->get("ObjectName").toString(), "AcDbLine");
    EXPECT_EQ(line->get("Handle").toString(), "40");
    EXPECT_EQ(line->get("Layer").toString(), "0");
    EXPECT_EQ(line->get("Color").toInt(), 256);
    EXPECT_EQ(line->get("StartPoint").value<QList<double>>(), (QList<double>{0, 0, 0}));
    EXPECT_EQ(line->get("EndPoint").value<QList<double>>(), (QList<double>{100, 50, 0}));
    EXPECT_EQ(object(model->call("Item", {0})), line) << "the same entity is the same object";

    const ObjectPtr ref = object(model->call("Item", {2}));
    EXPECT_EQ(ref->get("ObjectName").toString(), "AcDbBlockReference");
    EXPECT_EQ(ref->get("Name").toString(), "XB");
    EXPECT_EQ(ref->get("InsertionPoint").value<QList<double>>(), (QList<double>{50, 0, 0}));
    // A member another kind has is unknown here.
    EXPECT_FALSE(errorOf([&] { ref->get("Radius"); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { model->call("Item", {3}); }).isEmpty());
}

TEST_F(ContentFixture, EntityLayerAndColorChangeCountAndAreSaved)
{
    ASSERT_TRUE(writeHost(path("plan.dxf")));
    ASSERT_TRUE(writeXref(path("refs/xa.dxf"), 0));
    const ObjectPtr doc = open(path("plan.dxf"));
    const ObjectPtr line = object(object(doc->get("ModelSpace"))->call("Item", {0}));
    line->put("Layer", "xa|walls");
    line->put("Color", 3);
    EXPECT_EQ(line->get("Layer").toString(), "XA|WALLS") << "the layer's own spelling";
    EXPECT_EQ(dbmod(doc), 2);
    EXPECT_FALSE(errorOf([&] { line->put("Layer", "NOSUCH"); }).isEmpty());
    EXPECT_FALSE(errorOf([&] { line->put("Color", 300); }).isEmpty());
    EXPECT_EQ(dbmod(doc), 2);

    // The entities of an external reference's drawing are only looked at.
    const ObjectPtr xa = object(object(doc->get("Blocks"))->call("Item", {"XA"}));
    const ObjectPtr wall = object(object(object(xa->get("XRefDatabase"))->get("ModelSpace"))->call("Item", {0}));
    EXPECT_FALSE(errorOf([&] { wall->put("Color", 1); }).isEmpty());

    doc->call("Close", {true});
    const ObjectPtr again = object(object(open(path("plan.dxf"))->get("ModelSpace"))->call("Item", {0}));
    EXPECT_EQ(again->get("Layer").toString(), "XA|WALLS");
    EXPECT_EQ(again->get("Color").toInt(), 3);
}

TEST_F(ContentFixture, MissingReferenceIsRepairedReloadedBoundAndSaved)
{
    ASSERT_TRUE(writeHost(path("plan.dxf")));
    ASSERT_TRUE(writeXref(path("refs/xa.dxf"), 0));
    ASSERT_TRUE(writeXref(path("elsewhere/xb.dxf"), 100));
    const ObjectPtr doc = open(path("plan.dxf"));
    const ObjectPtr blocks = object(doc->get("Blocks"));
    const ObjectPtr xa = object(blocks->call("Item", {"XA"}));
    const ObjectPtr xb = object(blocks->call("Item", {"XB"}));
    EXPECT_TRUE(xa->get("IsXRef").toBool());
    EXPECT_TRUE(xb->get("IsXRef").toBool());
    EXPECT_FALSE(object(blocks->call("Item", {"*Model_Space"}))->get("IsXRef").toBool());
    EXPECT_EQ(xa->get("Path").toString(), "refs\\xa.dxf");

    auto probe = [](const ObjectPtr& block) {
        return object(object(block->get("XRefDatabase"))->get("ModelSpace"))->get("Count").toInt();
    };
    EXPECT_EQ(probe(xa), 3);
    EXPECT_EQ(errorOf([&] { probe(xb); }), "No database");
    EXPECT_EQ(dbmod(doc), 0);

    xb->put("Path", path("elsewhere/xb.dxf"));
    EXPECT_EQ(xb->get("Path").toString(), path("elsewhere/xb.dxf"));
    xb->call("Reload", {});
    EXPECT_EQ(probe(xb), 3);
    EXPECT_EQ(dbmod(doc), 2);

    xa->call("Bind", {false});
    xb->call("Bind", {false});
    EXPECT_FALSE(xa->get("IsXRef").toBool());
    EXPECT_EQ(xa->get("Count").toInt(), 3);
    EXPECT_FALSE(errorOf([&] { probe(xa); }).isEmpty());
    EXPECT_EQ(dbmod(doc), 4);
    doc->call("Save", {});
    EXPECT_EQ(dbmod(doc), 0);
    doc->call("Close", {false});

    // Reopened: the content is inside, under bound names, and no reference is left.
    const ObjectPtr again = open(path("plan.dxf"));
    const ObjectPtr savedBlocks = object(again->get("Blocks"));
    for (const ObjectPtr& b : items(savedBlocks))
        EXPECT_FALSE(b->get("IsXRef").toBool()) << b->get("Name").toString().toStdString();
    const ObjectPtr boundA = object(savedBlocks->call("Item", {"XA"}));
    const ObjectPtr boundB = object(savedBlocks->call("Item", {"XB"}));
    ASSERT_EQ(boundB->get("Count").toInt(), 3);
    const ObjectPtr wall = object(boundB->call("Item", {0}));
    EXPECT_EQ(wall->get("Layer").toString(), "XB$0$WALLS");
    EXPECT_EQ(wall->get("StartPoint").value<QList<double>>(), (QList<double>{100, 0, 0}));
    EXPECT_EQ(object(boundA->call("Item", {1}))->get("Layer").toString(), "XA$0$WALLS");
    EXPECT_EQ(object(boundA->call("Item", {2}))->get("Layer").toString(), "0");

    const engine::LoadResult saved = engine::loadDrawing(path("plan.dxf"));
    ASSERT_TRUE(saved.drawing) << saved.error.toStdString();
    QStringList layers;
    for (const engine::Layer& l : saved.drawing->layers)
        layers << l.name;
    // The dependent layer XA|WALLS was renamed; XB's layer was added.
    EXPECT_EQ(layers, (QStringList{"0", "XA$0$WALLS", "XB$0$WALLS"}));
}

TEST_F(ContentFixture, ReferenceThatCannotBeReadIsNotReportedAsMissing)
{
    ASSERT_TRUE(writeHost(path("plan.dxf")));
    QFile bad(path("refs/xa.dxf"));
    QDir().mkpath(path("refs"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("this is no drawing");
    bad.close();
    const ObjectPtr xa = object(object(open(path("plan.dxf"))->get("Blocks"))->call("Item", {"XA"}));
    const QString error = errorOf([&] { xa->get("XRefDatabase"); });
    EXPECT_NE(error, "No database");
    EXPECT_TRUE(error.contains("xa.dxf")) << error.toStdString();
}

TEST_F(ContentFixture, ReadOnlyDrawingRefusesToSaveAndKeepsItsFile)
{
    ASSERT_TRUE(writeHost(path("plan.dxf")));
    ASSERT_TRUE(writeXref(path("elsewhere/xb.dxf"), 100));
    QFile original(path("plan.dxf"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    const ObjectPtr doc = open(path("plan.dxf"), true);
    object(object(doc->get("Blocks"))->call("Item", {"XB"}))->put("Path", path("elsewhere/xb.dxf"));
    EXPECT_FALSE(errorOf([&] { doc->call("Save", {}); }).isEmpty());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}

TEST_F(ContentFixture, CorpusDrawingsShowTheirContentThroughTheObjects)
{
    TESSARO_REQUIRE_CORPUS();
    for (const QString& file : tessaro::testing::corpusFiles({QStringLiteral(".dxf")})) {
        SCOPED_TRACE(file.toStdString());
        const engine::LoadResult expected = engine::loadDrawing(file);
        if (!expected.drawing) {
            EXPECT_FALSE(errorOf([&] { open(file, true); }).isEmpty());
            continue;
        }
        const ObjectPtr doc = open(file, true);
        QStringList layouts, blocks;
        for (const engine::Layout* l : expected.drawing->layoutsInTabOrder())
            layouts << l->name;
        for (const engine::Block& b : expected.drawing->blocks)
            blocks << b.name;
        EXPECT_EQ(names(object(doc->get("Layouts"))), layouts);
        EXPECT_EQ(names(object(doc->get("Blocks"))), blocks);
        EXPECT_EQ(object(doc->get("ModelSpace"))->get("Count").toInt(),
                  int(expected.drawing->modelSpace()->entities.size()));
        doc->call("Close", {false});
    }
}

} // namespace
} // namespace cadhost::server

namespace cadhost::server {
namespace {

// Property values as the CAD application's own dump beside a corpus drawing
// lists them: ";   Name (RO) = value".
QHash<QString, QString> dumpedProperties(const QString& path)
{
    QHash<QString, QString> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    static const QRegularExpression line(QStringLiteral("^;\\s+(\\w+)(?: \\(RO\\))? = (.*)$"));
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const auto m = line.match(QString::fromLatin1(raw).trimmed());
        if (m.hasMatch())
            out.insert(m.captured(1), m.captured(2).trimmed());
    }
    return out;
}

QList<double> numbers(const QString& text)
{
    QList<double> out;
    for (const QString& part : QString(text).remove('(').remove(')').split(' ', Qt::SkipEmptyParts))
        if (part != QLatin1String("..."))
            out << part.toDouble();
    return out;
}

bool close(double a, double b)
{
    return std::fabs(a - b) <= 1e-4 + 1e-5 * std::fabs(b);
}

TEST_F(ContentFixture, EntitiesAgreeWithTheApplicationsDumpOfThem)
{
    TESSARO_REQUIRE_CORPUS();
    const QStringList compared{"ObjectName", "Handle",    "Layer",      "Linetype",       "Center",
                               "Radius",     "StartAngle", "EndAngle", "StartPoint",     "EndPoint",
                               "Coordinates", "TextString", "InsertionPoint", "Height", "Rotation"};
    int checked = 0;
    for (const QString& file : tessaro::testing::corpusFiles({QStringLiteral(".dxf")})) {
        const QString dumpPath = file.left(file.size() - 4) + QStringLiteral(".txt");
        const QHash<QString, QString> dump = dumpedProperties(dumpPath);
        if (!dump.contains("Handle"))
            continue;
        SCOPED_TRACE(file.toStdString());
        const ObjectPtr doc = open(file, true);
        ObjectPtr entity;
        for (const ObjectPtr& e : items(object(doc->get("ModelSpace"))))
            if (QLatin1Char('"') + e->get("Handle").toString() + QLatin1Char('"') == dump.value("Handle"))
                entity = e;
        ASSERT_TRUE(entity) << "no entity with handle " << dump.value("Handle").toStdString();
        // Kinds the host keeps no geometry for (helices, multilines ...) show
        // only the properties every entity has.
        static const QStringList general{"ObjectName", "Handle", "Layer", "Linetype"};
        static const QStringList modelled{"\"AcDbLine\"",     "\"AcDbArc\"",       "\"AcDbCircle\"",
                                          "\"AcDbEllipse\"",  "\"AcDbPolyline\"",  "\"AcDbMText\"",
                                          "\"AcDbText\"",     "\"AcDbPoint\"",     "\"AcDb3dPolyline\"",
                                          "\"AcDb2dPolyline\"", "\"AcDbBlockReference\""};
        const bool geometry = modelled.contains(dump.value("ObjectName"));
        for (const QString& name : compared) {
            if (!dump.contains(name) || (!geometry && !general.contains(name)))
                continue;
            SCOPED_TRACE(name.toStdString());
            const QString expected = dump.value(name);
            const QVariant actual = entity->get(name);
            if (expected.startsWith('"')) {
                EXPECT_EQ(QLatin1Char('"') + actual.toString() + QLatin1Char('"'), expected);
            } else {
                const QList<double> want = numbers(expected);
                const QList<double> got = actual.canConvert<QList<double>>() && actual.typeId() != QMetaType::Double
                                              ? actual.value<QList<double>>()
                                              : QList<double>{actual.toDouble()};
                // Long lists are cut short in the dump ("... )").
                if (expected.contains(QLatin1String("...")))
                    ASSERT_GE(got.size(), want.size());
                else
                    ASSERT_EQ(got.size(), want.size());
                for (qsizetype i = 0; i < want.size(); ++i)
                    EXPECT_TRUE(close(got[i], want[i])) << got[i] << " against " << want[i];
            }
        }
        ++checked;
        doc->call("Close", {false});
    }
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace cadhost::server
