// Turning decoded objects into the drawing database: which paper space is
// the active one, how repeated anonymous names are told apart, and where
// entities without an owner handle go.

#include "dwg/dwg_import.h"

#include <gtest/gtest.h>

namespace cadhost::engine::dwg {
namespace {

DwgObject decoded(std::uint64_t h, const char* kind, bool entity = false)
{
    DwgObject o;
    o.handle = h;
    o.typeName = kind;
    o.isEntity = entity;
    o.status = DwgObject::Status::Decoded;
    return o;
}

DwgObject blockRecord(std::uint64_t h, const char* name, std::uint64_t layout)
{
    DwgObject o = decoded(h, "BLOCK_HEADER");
    o.fields.add("name", FieldValue::ofText(name));
    o.fields.add("layout", FieldValue::ofHandle(layout));
    return o;
}

DwgObject layout(std::uint64_t h, const char* name, std::uint64_t block, int tab)
{
    DwgObject o = decoded(h, "LAYOUT");
    o.fields.add("name", FieldValue::ofText(name));
    o.fields.add("tabOrder", FieldValue::ofInt(tab));
    o.fields.add("block", FieldValue::ofHandle(block));
    return o;
}

// Model space 0x1F; two paper spaces stored under the same name, the
// second (0x40) the active one; the drawing was saved showing paper space.
DwgFile twoLayoutDrawing()
{
    DwgFile file;
    file.release = Release::R2000;
    file.header.fields.add("TILEMODE", FieldValue::ofInt(0));
    DwgObject control = decoded(1, "BLOCK_CONTROL");
    control.fields.add("modelSpace", FieldValue::ofHandle(0x1F));
    control.fields.add("paperSpace", FieldValue::ofHandle(0x40));
    file.objects.push_back(control);
    file.objects.push_back(blockRecord(0x1F, "*Model_Space", 0x22));
    file.objects.push_back(blockRecord(0x30, "*Paper_Space", 0x31));
    file.objects.push_back(blockRecord(0x40, "*Paper_Space", 0x41));
    file.objects.push_back(blockRecord(0x50, "*D", 0));
    file.objects.push_back(layout(0x22, "Model", 0x1F, 0));
    file.objects.push_back(layout(0x31, "Layout1", 0x30, 1));
    file.objects.push_back(layout(0x41, "Layout2", 0x40, 2));
    DwgObject line = decoded(0x60, "LINE", true);
    line.entityMode = 1; // paper space, no owner handle
    file.objects.push_back(line);
    DwgObject stray = decoded(0x61, "CIRCLE", true);
    stray.owner = 0x999; // owned by nothing known
    file.objects.push_back(stray);
    return file;
}

TEST(DwgImport, TheActivePaperSpaceKeepsItsNameAndIsTheLayoutShown)
{
    ReadStats stats;
    std::shared_ptr<Drawing> d = buildDrawing(twoLayoutDrawing(), stats);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->header.activeLayoutName, "Layout2");
    EXPECT_FALSE(d->header.tileMode);

    ASSERT_EQ(d->blocks.size(), 4u);
    // Table order: model space, the active paper space, then the rest.
    EXPECT_EQ(d->blocks[0].name, "*Model_Space");
    EXPECT_EQ(d->blocks[1].name, "*Paper_Space");
    EXPECT_EQ(d->blocks[1].recordHandle, 0x40u);
    EXPECT_EQ(d->blocks[2].name, "*Paper_Space0");
    EXPECT_EQ(d->blocks[3].name, "*D1");
    const Layout* layout1 = d->findLayout("Layout1");
    ASSERT_TRUE(layout1);
    EXPECT_EQ(layout1->blockName, "*Paper_Space0");

    // The entity marked as paper space lands in the active paper space; the
    // one whose owner is unknown is counted, not placed anywhere.
    ASSERT_EQ(d->blocks[1].entities.size(), 1u);
    EXPECT_TRUE(d->blocks[1].entities[0].properties.paperSpace);
    EXPECT_EQ(stats.orphans, 1);
}

TEST(DwgImport, ModelSpaceIsShownWhenTheDrawingWasSavedInIt)
{
    DwgFile file = twoLayoutDrawing();
    file.header.fields = Fields();
    file.header.fields.add("TILEMODE", FieldValue::ofInt(1));
    ReadStats stats;
    std::shared_ptr<Drawing> d = buildDrawing(file, stats);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->header.activeLayoutName, "Model");
}

} // namespace
} // namespace cadhost::engine::dwg
