// Binding an external drawing into the drawing that references it.

#include "drawing_compare.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "dxf/xref_bind.h"
#include "dxf_text_builder.h"

#include <QSet>

#include <gtest/gtest.h>

namespace cadhost::engine {
namespace {

using testing::DxfTextBuilder;

std::shared_ptr<Drawing> read(const DxfTextBuilder& d)
{
    dxf::ReadResult r = dxf::readDxf(std::make_shared<const std::string>(d.text()));
    EXPECT_TRUE(r.drawing) << r.error.toStdString();
    return r.drawing;
}

void layerTable(DxfTextBuilder& d, std::initializer_list<const char*> names)
{
    d(0, "TABLE")(2, "LAYER")(5, "2")(100, "AcDbSymbolTable")(70, "1");
    int handle = 0x10;
    for (const char* n : names)
        d(0, "LAYER")(5, QByteArray::number(handle++, 16))(100, "AcDbSymbolTableRecord")(100, "AcDbLayerTableRecord")(2, n)(
            70, "0")(62, "7")(6, "Continuous");
    d(0, "ENDTAB");
}

void blockRecordTable(DxfTextBuilder& d, std::initializer_list<std::pair<const char*, const char*>> blocks)
{
    d(0, "TABLE")(2, "BLOCK_RECORD")(5, "1")(100, "AcDbSymbolTable")(70, "1");
    for (const auto& [name, handle] : blocks)
        d(0, "BLOCK_RECORD")(5, handle)(100, "AcDbSymbolTableRecord")(100, "AcDbBlockTableRecord")(2, name);
    d(0, "ENDTAB");
}

// The referencing drawing: layer WALLS of its own, the reference SITE.
std::shared_ptr<Drawing> hostDrawing()
{
    DxfTextBuilder d;
    d.section("HEADER")(9, "$ACADVER")(1, "AC1015")(9, "$HANDSEED")(5, "100").endsec();
    d.section("TABLES");
    layerTable(d, {"0", "WALLS"});
    blockRecordTable(d, {{"*Model_Space", "1F"}, {"SITE", "4F"}});
    d.endsec();
    d.section("BLOCKS")(0, "BLOCK")(5, "50")(100, "AcDbEntity")(8, "0")(100, "AcDbBlockBegin")(2, "SITE")(70, "4")(10, 0.0)(
        20, 0.0)(30, 0.0)(3, "SITE")(1, "site.dxf");
    d(0, "ENDBLK")(5, "51")(100, "AcDbEntity")(8, "0")(100, "AcDbBlockEnd").endsec();
    d.section("ENTITIES")(0, "INSERT")(5, "60")(100, "AcDbEntity")(8, "0")(100, "AcDbBlockReference")(2, "SITE")(10, 0.0)(
        20, 0.0)(30, 0.0);
    d.endsec().eof();
    return read(d);
}

// The external drawing: layers WALLS and TREES, a block TREE, and in model
// space a line on WALLS and an insert of TREE on TREES.
std::shared_ptr<Drawing> siteDrawing()
{
    DxfTextBuilder d;
    d.section("HEADER")(9, "$ACADVER")(1, "AC1015")(9, "$HANDSEED")(5, "90").endsec();
    d.section("TABLES");
    layerTable(d, {"0", "WALLS", "TREES"});
    blockRecordTable(d, {{"*Model_Space", "1F"}, {"TREE", "1E"}});
    d.endsec();
    d.section("BLOCKS")(0, "BLOCK")(5, "20")(100, "AcDbEntity")(8, "0")(100, "AcDbBlockBegin")(2, "TREE")(70, "0")(10, 0.0)(
        20, 0.0)(30, 0.0)(3, "TREE")(330, "1E");
    d(0, "CIRCLE")(5, "21")(100, "AcDbEntity")(8, "TREES")(100, "AcDbCircle")(10, 0.0)(20, 0.0)(30, 0.0)(40, 1.0);
    d(0, "ENDBLK")(5, "22")(100, "AcDbEntity")(8, "0")(100, "AcDbBlockEnd").endsec();
    d.section("ENTITIES")(0, "LINE")(5, "30")(102, "{ACAD_REACTORS")(330, "77")(102, "}")(330, "1F")(100, "AcDbEntity")(
        8, "WALLS")(100, "AcDbLine")(10, 0.0)(20, 0.0)(30, 0.0)(11, 5.0)(21, 0.0)(31, 0.0);
    d(0, "INSERT")(5, "31")(330, "1F")(100, "AcDbEntity")(8, "TREES")(100, "AcDbBlockReference")(2, "TREE")(10, 2.0)(
        20, 2.0)(30, 0.0);
    d.endsec().eof();
    return read(d);
}

QStringList layerNames(const Drawing& d)
{
    QStringList out;
    for (const Layer& l : d.layers)
        out << l.name;
    return out;
}

TEST(XrefBind, ContentMovesInUnderPrefixedNames)
{
    std::shared_ptr<Drawing> host = hostDrawing();
    std::shared_ptr<Drawing> site = siteDrawing();
    ASSERT_TRUE(host && site);
    ASSERT_EQ(dxf::bindXref(*host, "SITE", *site), "");

    EXPECT_EQ(layerNames(*host), (QStringList{"0", "WALLS", "SITE$0$WALLS", "SITE$0$TREES"}));
    const Block* bound = host->findBlock("SITE");
    ASSERT_NE(bound, nullptr);
    EXPECT_FALSE(bound->isXref());
    EXPECT_TRUE(bound->xrefPath.isEmpty());
    ASSERT_EQ(bound->entities.size(), 2u);
    EXPECT_EQ(bound->entities[0].properties.layer, "SITE$0$WALLS");
    EXPECT_EQ(bound->entities[1].as<Insert>()->blockName, "SITE$0$TREE");
    const Block* tree = host->findBlock("SITE$0$TREE");
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->entities.size(), 1u);
    EXPECT_EQ(tree->entities[0].properties.layer, "SITE$0$TREES");

    // Every record has a handle of its own, and copies are owned where they are.
    QSet<Handle> handles;
    for (const Block& b : host->blocks)
        for (const Entity& e : b.entities) {
            EXPECT_FALSE(handles.contains(e.properties.handle)) << handleText(e.properties.handle).toStdString();
            handles.insert(e.properties.handle);
        }
    EXPECT_EQ(bound->entities[0].properties.owner, bound->recordHandle);

    QString error;
    const std::string text = dxf::writeDxf(*host, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(text.find("ACAD_REACTORS"), std::string::npos) << "reactors of the other drawing are dropped";
    const dxf::ReadResult again = dxf::readDxf(std::make_shared<const std::string>(text));
    ASSERT_TRUE(again.drawing) << again.error.toStdString();
    EXPECT_EQ(testing::firstDifference(*host, *again.drawing).toStdString(), "");
    EXPECT_GT(again.drawing->header.handSeed, *std::max_element(handles.begin(), handles.end()));
}

TEST(XrefBind, InsertStyleKeepsNamesAndUsesTheDrawingsOwnSymbols)
{
    std::shared_ptr<Drawing> host = hostDrawing();
    std::shared_ptr<Drawing> site = siteDrawing();
    ASSERT_EQ(dxf::bindXref(*host, "SITE", *site, true), "");
    EXPECT_EQ(layerNames(*host), (QStringList{"0", "WALLS", "TREES"}));
    const Block* bound = host->findBlock("SITE");
    EXPECT_EQ(bound->entities[0].properties.layer, "WALLS");
    EXPECT_EQ(bound->entities[1].as<Insert>()->blockName, "TREE");
    ASSERT_NE(host->findBlock("TREE"), nullptr);
}

TEST(XrefBind, OnlyExternalReferencesCanBeBound)
{
    std::shared_ptr<Drawing> host = hostDrawing();
    std::shared_ptr<Drawing> site = siteDrawing();
    EXPECT_FALSE(dxf::bindXref(*host, "*Model_Space", *site).isEmpty());
    EXPECT_FALSE(dxf::bindXref(*host, "NOSUCH", *site).isEmpty());
    ASSERT_EQ(dxf::bindXref(*host, "SITE", *site), "");
    EXPECT_FALSE(dxf::bindXref(*host, "SITE", *site).isEmpty()) << "a bound block is no reference any more";
}

} // namespace
} // namespace cadhost::engine
