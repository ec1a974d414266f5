// The DXF reader and writer on small drawings made here: bad input, text
// encodings, binary DXF, what is kept for a save, and records made in memory.

#include "drawing_compare.h"
#include "drawing_io.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "dxf/record_edit.h"
#include "dxf_text_builder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

namespace cadhost::engine {
namespace {

using testing::DxfTextBuilder;

dxf::ReadResult read(const std::string& text)
{
    return dxf::readDxf(std::make_shared<const std::string>(text));
}

// Writes the drawing and reads the text back.
dxf::ReadResult roundTrip(const Drawing& drawing)
{
    QString error;
    const std::string text = dxf::writeDxf(drawing, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return read(text);
}

// A complete release-12 drawing: a layer, a block with a circle, a line and
// an insert with an attribute in the model space.
DxfTextBuilder smallR12()
{
    DxfTextBuilder d;
    d.section("HEADER")(9, "$ACADVER")(1, "AC1009")(9, "$DWGCODEPAGE")(3, "ANSI_1252").endsec();
    d.section("TABLES")(0, "TABLE")(2, "LAYER")(70, "1")(0, "LAYER")(2, "WALLS")(70, "0")(62, "-3")(6, "CONTINUOUS")(0, "ENDTAB")
        .endsec();
    d.section("BLOCKS")(0, "BLOCK")(8, "0")(2, "DOOR")(70, "2")(10, 0.0)(20, 0.0)(30, 0.0)(3, "DOOR");
    d(0, "CIRCLE")(8, "0")(10, 1.0)(20, 2.0)(30, 0.0)(40, 0.5)(0, "ENDBLK")(8, "0").endsec();
    d.section("ENTITIES")(0, "LINE")(8, "WALLS")(62, "1")(10, 0.0)(20, 0.0)(30, 0.0)(11, 10.0)(21, 5.0)(31, 0.0);
    d(0, "INSERT")(8, "0")(66, "1")(2, "DOOR")(10, 3.0)(20, 4.0)(30, 0.0)(50, 90.0);
    d(0, "ATTRIB")(8, "0")(10, 3.0)(20, 4.0)(30, 0.0)(40, 0.25)(1, "D1")(2, "TAG")(70, "0")(0, "SEQEND")(8, "0");
    d.endsec().eof();
    return d;
}

TEST(DxfReader, ReadsASmallOldDrawing)
{
    const dxf::ReadResult r = read(smallR12().text());
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    const Drawing& d = *r.drawing;
    ASSERT_EQ(d.layers.size(), 1u);
    EXPECT_EQ(d.layers[0].name, "WALLS");
    EXPECT_FALSE(d.layers[0].on) << "a negative colour means the layer is off";
    EXPECT_EQ(d.layers[0].color.index, 3);

    ASSERT_NE(d.findBlock("door"), nullptr);
    ASSERT_EQ(d.findBlock("DOOR")->entities.size(), 1u);
    EXPECT_EQ(d.findBlock("DOOR")->entities[0].as<Circle>()->radius, 0.5);

    const auto& model = d.modelSpace()->entities;
    ASSERT_EQ(model.size(), 2u);
    const Line* line = model[0].as<Line>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->end, (Vec3{10, 5, 0}));
    EXPECT_EQ(model[0].properties.layer, "WALLS");
    EXPECT_EQ(model[0].properties.color.index, 1);
    const Insert* insert = model[1].as<Insert>();
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->blockName, "DOOR");
    EXPECT_DOUBLE_EQ(insert->rotation, std::numbers::pi / 2);
    ASSERT_EQ(insert->attributes.size(), 1u);
    EXPECT_EQ(insert->attributes[0].tag, "TAG");
    EXPECT_EQ(insert->attributes[0].text.value, "D1");

    QStringList layouts;
    for (const Layout* l : d.layoutsInTabOrder())
        layouts << l->name;
    EXPECT_EQ(layouts, (QStringList{"Model", "Layout1"}));

    const dxf::ReadResult again = roundTrip(d);
    ASSERT_TRUE(again.drawing) << again.error.toStdString();
    EXPECT_EQ(testing::firstDifference(d, *again.drawing).toStdString(), "");
}

TEST(DxfReader, BadInputFailsSayingWhereAndWhat)
{
    const std::string good = smallR12().text();
    const std::size_t tables = good.find("TABLES");
    const std::size_t blockEnd = good.find("ENDBLK");
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        {"empty file", "", "line 1"},
        {"binary garbage", std::string("\x7f\x45\x4c\x46\x02\x01\x01\x00\x00\x00garbage", 17), "line 1"},
        {"plain text", "Dear reader,\nthis is a letter.\n", "line 1"},
        {"value missing at the end", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\n", "line 7"},
        {"section without end", "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\n0\r\n", "ENDSEC"},
        {"group code that is no number", good.substr(0, tables - 5) + "abc\r\n" + good.substr(tables), "expected a group code"},
        {"group code out of range", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n5000\r\nx\r\n", "line 5"},
        {"block without end", good.substr(0, blockEnd - 5) + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n", "no ENDBLK"},
        {"record that does not start with group 0", "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  5\r\nBLOCK\r\n  0\r\nENDSEC\r\n",
         "line 5: expected a record (group 0)"},
        {"table entry outside a table", "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nLAYER\r\n  2\r\nA\r\n  0\r\nENDSEC\r\n",
         "expected \"0 TABLE\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const dxf::ReadResult r = read(c.text);
        EXPECT_FALSE(r.drawing);
        EXPECT_TRUE(r.error.contains(QLatin1String(c.expected))) << r.error.toStdString();
    }
}

TEST(DxfReader, TruncatedAnywhereFailsCleanlyOrKeepsWholeSections)
{
    const std::string good = smallR12().text();
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const dxf::ReadResult r = read(good.substr(0, cut));
        if (r.drawing) {
            // Only a file cut after a section's end may read; what it holds is complete.
            const std::string kept = good.substr(0, cut);
            const std::size_t last = kept.rfind("ENDSEC");
            ASSERT_NE(last, std::string::npos) << cut;
            EXPECT_EQ(kept.find_first_not_of("\r\n \t0EOF", last + 6), std::string::npos) << cut;
        } else {
            EXPECT_TRUE(r.error.startsWith(QLatin1String("line "))) << cut << ": " << r.error.toStdString();
        }
    }
}

TEST(DxfReader, FilesAreRecognisedByContentNotByName)
{
    QTemporaryDir dir;
    const QString misnamed = dir.filePath("plan.dwg");
    ASSERT_TRUE(smallR12().save(misnamed));
    const LoadResult opened = loadDrawing(misnamed);
    ASSERT_TRUE(opened.drawing) << opened.error.toStdString();
    EXPECT_EQ(opened.drawing->modelSpace()->entities.size(), 2u);

    const QString letter = dir.filePath("letter.dxf");
    QFile f(letter);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Dear reader,\n");
    f.close();
    const LoadResult refused = loadDrawing(letter);
    EXPECT_FALSE(refused.drawing);
    EXPECT_TRUE(refused.error.contains(letter)) << refused.error.toStdString();
    EXPECT_TRUE(refused.error.contains("line 1")) << refused.error.toStdString();

    const LoadResult missing = loadDrawing(dir.filePath("none.dxf"));
    EXPECT_FALSE(missing.drawing);
    EXPECT_TRUE(missing.error.contains("does not exist")) << missing.error.toStdString();
}

DxfTextBuilder withLayerNamed(const char* version, const char* codepage, const QByteArray& name)
{
    DxfTextBuilder d;
    d.section("HEADER")(9, "$ACADVER")(1, version)(9, "$DWGCODEPAGE")(3, codepage).endsec();
    d.section("TABLES")(0, "TABLE")(2, "LAYER")(70, "1")(0, "LAYER")(2, name)(70, "0")(62, "7")(6, "CONTINUOUS")(0, "ENDTAB")
        .endsec();
    d.eof();
    return d;
}

TEST(DxfReader, TextIsReadInTheDrawingsEncoding)
{
    struct Case {
        const char* version;
        const char* codepage;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"AC1015", "ANSI_1251", "\xcf\xeb\xe0\xed", QStringLiteral("\u041f\u043b\u0430\u043d")},
        {"AC1009", "ANSI_1252", "caf\xe9", QStringLiteral("caf\u00e9")},
        {"AC1015", "ANSI_1252", "caf\\U+00E9", QStringLiteral("caf\u00e9")},
        {"AC1021", "ANSI_1252", "caf\xc3\xa9 \\U+03A9", QStringLiteral("caf\u00e9 \u03a9")},
        {"AC1032", "ANSI_1252", "plain", QStringLiteral("plain")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const dxf::ReadResult r = read(withLayerNamed(c.version, c.codepage, c.bytes).text());
        ASSERT_TRUE(r.drawing) << r.error.toStdString();
        ASSERT_EQ(r.drawing->layers.size(), 1u);
        EXPECT_EQ(r.drawing->layers[0].name, c.expected);
    }
}

TEST(DxfReader, ChangedTextIsWrittenInTheDrawingsEncoding)
{
    DxfTextBuilder d;
    d.section("HEADER")(9, "$ACADVER")(1, "AC1015")(9, "$DWGCODEPAGE")(3, "ANSI_1252").endsec();
    d.section("BLOCKS")(0, "BLOCK")(5, "20")(8, "0")(2, "REF")(70, "4")(10, 0.0)(20, 0.0)(30, 0.0)(3, "REF")(1, "old.dxf");
    d(0, "ENDBLK")(5, "21")(8, "0").endsec().eof();
    dxf::ReadResult r = read(d.text());
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    Block* block = r.drawing->findBlock("REF");
    ASSERT_NE(block, nullptr);
    const QString path = QStringLiteral("/plans/caf\u00e9 \u03a9.dxf");
    dxf::setXrefPath(*r.drawing, *block, path);

    QString error;
    const std::string text = dxf::writeDxf(*r.drawing, &error);
    EXPECT_NE(text.find("/plans/caf\xe9 \\U+03A9.dxf"), std::string::npos) << "é in the code page, Ω escaped";
    const dxf::ReadResult again = read(text);
    ASSERT_TRUE(again.drawing);
    EXPECT_EQ(again.drawing->findBlock("REF")->xrefPath, path);
}

// Binary DXF of release 2000: two-byte group codes, values in binary.
class BinaryDxf {
public:
    BinaryDxf() { bytes_.append("AutoCAD Binary DXF\r\n\x1a\0", 22); }
    BinaryDxf& text(qint16 code, const char* value)
    {
        put(code);
        bytes_.append(value, qsizetype(std::strlen(value) + 1));
        return *this;
    }
    BinaryDxf& real(qint16 code, double value)
    {
        put(code);
        bytes_.append(reinterpret_cast<const char*>(&value), 8);
        return *this;
    }
    BinaryDxf& int16(qint16 code, qint16 value)
    {
        put(code);
        put(value);
        return *this;
    }
    std::string data() const { return bytes_.toStdString(); }

private:
    void put(qint16 v) { bytes_.append(reinterpret_cast<const char*>(&v), 2); }
    QByteArray bytes_;
};

TEST(DxfReader, ReadsBinaryDxfAndWritesItAsText)
{
    BinaryDxf b;
    b.text(0, "SECTION").text(2, "HEADER").text(9, "$ACADVER").text(1, "AC1015").text(0, "ENDSEC");
    b.text(0, "SECTION").text(2, "ENTITIES");
    b.text(0, "LINE").text(5, "2F").text(100, "AcDbEntity").text(8, "WALLS").int16(62, 5).text(100, "AcDbLine");
    b.real(10, 1.5).real(20, -2.25).real(30, 0).real(11, 1e-7).real(21, 123456.789).real(31, 0);
    b.text(0, "ENDSEC").text(0, "EOF");

    const dxf::ReadResult r = dxf::readDxf(std::make_shared<const std::string>(b.data()));
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    EXPECT_EQ(r.drawing->sourceFormat, SourceFormat::DxfBinary);
    ASSERT_EQ(r.drawing->modelSpace()->entities.size(), 1u);
    const Entity& e = r.drawing->modelSpace()->entities[0];
    EXPECT_EQ(e.properties.handle, 0x2Fu);
    EXPECT_EQ(e.properties.layer, "WALLS");
    EXPECT_EQ(e.properties.color.index, 5);
    EXPECT_EQ(e.as<Line>()->start, (Vec3{1.5, -2.25, 0}));
    EXPECT_EQ(e.as<Line>()->end, (Vec3{1e-7, 123456.789, 0})) << "numbers keep every bit through the text form";

    QString error;
    const std::string text = dxf::writeDxf(*r.drawing, &error);
    EXPECT_EQ(text.rfind("  0\r\nSECTION", 0), 0u) << "written as text DXF";
    const dxf::ReadResult again = read(text);
    ASSERT_TRUE(again.drawing);
    EXPECT_EQ(testing::firstDifference(*r.drawing, *again.drawing).toStdString(), "");

    const std::string cut = b.data().substr(0, b.data().size() / 2 + 3);
    const dxf::ReadResult truncated = dxf::readDxf(std::make_shared<const std::string>(cut));
    EXPECT_FALSE(truncated.drawing);
    EXPECT_TRUE(truncated.error.startsWith("offset ")) << truncated.error.toStdString();
}

TEST(DxfReader, WhatIsNotUnderstoodIsWrittenBack)
{
    DxfTextBuilder d;
    d.section("HEADER")(9, "$ACADVER")(1, "AC1015")(9, "$HANDSEED")(5, "40").endsec();
    d.section("CLASSES")(0, "CLASS")(1, "MYCLASS")(2, "MyDbThing")(3, "Some App")(90, "0")(280, "0")(281, "1").endsec();
    d.section("ENTITIES")(0, "MLINE")(5, "30")(100, "AcDbEntity")(8, "0")(100, "AcDbMline")(2, "STANDARD")(10, 1.0)(20, 2.0)(
        30, 0.0);
    d(0, "LINE")(5, "31")(100, "AcDbEntity")(8, "0")(100, "AcDbLine")(10, 0.0)(20, 0.0)(30, 0.0)(11, 1.0)(21, 1.0)(31, 0.0)(
        1001, "SOMEAPP")(1000, "kept words")(1040, 2.5);
    d.endsec();
    d.section("ACDSDATA")(0, "ACDSRECORD")(90, "1").endsec();
    d.section("THUMBNAILIMAGE")(90, "4")(310, "DEADBEEF").endsec().eof();

    const dxf::ReadResult r = read(d.text());
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    const Drawing& drawing = *r.drawing;
    EXPECT_EQ(drawing.preview, QByteArray::fromHex("DEADBEEF"));
    ASSERT_EQ(drawing.modelSpace()->entities.size(), 2u);
    EXPECT_EQ(entityTypeName(drawing.modelSpace()->entities[0]), "MLINE");
    EXPECT_EQ(entityObjectName(drawing.modelSpace()->entities[0]), "AcDbMline");

    QString error;
    const std::string text = dxf::writeDxf(drawing, &error);
    for (const char* kept : {"MyDbThing", "AcDbMline", "kept words", "ACDSRECORD", "DEADBEEF"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    const dxf::ReadResult again = read(text);
    ASSERT_TRUE(again.drawing);
    EXPECT_EQ(testing::firstDifference(drawing, *again.drawing).toStdString(), "");
}

TEST(DxfWriter, WritesEntitiesMadeInMemory)
{
    for (const char* version : {"AC1015", "AC1009"}) {
        SCOPED_TRACE(version);
        std::shared_ptr<Drawing> d = Drawing::createNew();
        d->header.version = QString::fromLatin1(version);
        auto add = [&](Geometry g) {
            Entity e;
            e.properties.handle = d->newHandle();
            e.properties.layer = QStringLiteral("0");
            e.geometry = std::move(g);
            d->modelSpace()->entities.push_back(std::move(e));
        };
        add(Line{{0, 0, 0}, {3, 4, 0}});
        add(Circle{{1, 1, 0}, 2});
        add(Arc{{0, 0, 0}, 5, 0.25, 2.5});
        Text t;
        t.insertion = {1, 2, 0};
        t.height = 0.5;
        t.value = QStringLiteral("Room 1");
        add(t);
        Solid s;
        s.corners = {Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{1, 1, 0}};
        add(s);

        const dxf::ReadResult r = roundTrip(*d);
        ASSERT_TRUE(r.drawing) << r.error.toStdString();
        const auto& read = r.drawing->modelSpace()->entities;
        ASSERT_EQ(read.size(), 5u);
        EXPECT_EQ(read[0].as<Line>()->end, (Vec3{3, 4, 0}));
        EXPECT_EQ(read[1].as<Circle>()->radius, 2);
        EXPECT_NEAR(read[2].as<Arc>()->endAngle, 2.5, 1e-12);
        EXPECT_EQ(read[3].as<Text>()->value, "Room 1");
        EXPECT_EQ(read[4].as<Solid>()->corners[3], (Vec3{1, 1, 0}));
    }
}

TEST(DxfWriter, RefusesWhatItCannotWriteInsteadOfDroppingIt)
{
    std::shared_ptr<Drawing> d = Drawing::createNew();
    Entity e;
    e.geometry = Hatch{};
    d->modelSpace()->entities.push_back(e);
    QString error;
    EXPECT_TRUE(dxf::writeDxf(*d, &error).empty());
    EXPECT_TRUE(error.contains("HATCH")) << error.toStdString();

    QTemporaryDir dir;
    EXPECT_FALSE(saveDrawing(*d, dir.filePath("out.dxf")).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("out.dxf")));
}

} // namespace
} // namespace cadhost::engine

namespace cadhost::engine {
namespace {

TEST(DxfReader, CountsInTheFileDoNotOutrunItsGroups)
{
    // A hatch that announces two billion pattern lines and boundary paths.
    DxfTextBuilder d;
    d.section("ENTITIES")(0, "HATCH")(8, "0")(2, "ANSI31")(70, "0")(91, "2000000000")(92, "2")(72, "0")(73, "1")(
        93, "2000000000")(10, 0.0)(20, 0.0)(78, "2000000000")(53, 45.0)(43, 0.0)(44, 0.0)(45, 0.0)(46, 1.0)(79, "0");
    d.endsec().eof();
    const dxf::ReadResult r = read(d.text());
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    const Hatch* h = r.drawing->modelSpace()->entities.at(0).as<Hatch>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->paths.size(), 1u);
    EXPECT_EQ(h->paths[0].vertices.size(), 1u);
    EXPECT_EQ(h->patternLines.size(), 1u);
}

} // namespace
} // namespace cadhost::engine

namespace cadhost::engine {
namespace {

TEST(DxfReader, ReactorsInsideApplicationGroupsAreNotTheOwner)
{
    for (const char* type : {"LINE", "HATCH", "TEXT"}) {
        SCOPED_TRACE(type);
        DxfTextBuilder d;
        d.section("ENTITIES")(0, type)(5, "40")(102, "{ACAD_REACTORS")(330, "77")(102, "}")(330, "1F")(100, "AcDbEntity")(
            8, "0");
        d.endsec().eof();
        const dxf::ReadResult r = read(d.text());
        ASSERT_TRUE(r.drawing) << r.error.toStdString();
        EXPECT_EQ(r.drawing->modelSpace()->entities.at(0).properties.owner, 0x1Fu);
    }
}

} // namespace
} // namespace cadhost::engine
