// The table-driven field decoder: release ranges, conditions, repeats,
// handles in their own stream, and the string stream of newer releases.

#include "dwg/object_fields.h"
#include "dwg/string_stream.h"

#include "bit_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadhost::engine::dwg {
namespace {

using testing::bits;

bool flagSet(const Fields& f) { return f.integer("flag") == 1; }

constexpr FieldSpec kItem[] = {field("value", FieldType::RC)};
constexpr FieldSpec kTable[] = {
    field("flag", FieldType::BS),
    field("newer", FieldType::RC).since(Release::R2004),
    field("older", FieldType::RC).until(Release::R2000),
    field("onlyWithFlag", FieldType::RC).when(flagSet),
    field("count", FieldType::BS),
    repeat("items", "count", kItem),
    field("owner", FieldType::H),
    handles("children", "count"),
};

TEST(ObjectFields, OneTableReadsEachReleaseAndCondition)
{
    // flag=1 (BS byte form), one release-specific RC, the flagged RC, count=2, two items.
    const std::vector<std::uint8_t> data =
        bits("01 00000001  00000111  00001001  01 00000010  00000101 00000110");
    // Handles: owner absolute 0x20; children +1 and +2 from the object's own handle 0x10.
    const std::vector<std::uint8_t> handleData = bits("0101 0001 00100000  0110 0000  1010 0001 00000010");
    for (Release release : {Release::R2000, Release::R2004}) {
        BitReader d(data.data(), data.size(), release);
        BitReader h(handleData.data(), handleData.size(), release);
        FieldSource source(d, d, h, 0x10);
        Fields f;
        readFields(kTable, source, f);
        const bool newer = release >= Release::R2004;
        EXPECT_EQ(f.has("newer"), newer);
        EXPECT_EQ(f.has("older"), !newer);
        EXPECT_EQ(f.integer(newer ? "newer" : "older"), 7);
        EXPECT_EQ(f.integer("onlyWithFlag"), 9);
        ASSERT_EQ(f.list("items").size(), 2u);
        EXPECT_EQ(f.list("items")[1].integer("value"), 6);
        EXPECT_EQ(f.handle("owner"), 0x20u);
        EXPECT_EQ(f.handleList("children"), (std::vector<std::uint64_t>{0x11, 0x12}));
    }
}

// A group inside a group may be counted by a field of the record around it:
// here each row has as many cells as the table's width.
TEST(ObjectFields, ANestedGroupCountsByAnEnclosingField)
{
    static constexpr FieldSpec row[] = {repeat("cells", "width", kItem)};
    constexpr FieldSpec table[] = {field("width", FieldType::RC), field("numRows", FieldType::BS),
                                   repeat("rows", "numRows", row)};
    // width = 2, two rows (BS byte form), cells 1 2 3 4.
    const std::vector<std::uint8_t> data = bits("00000010  01 00000010  00000001 00000010 00000011 00000100");
    BitReader d(data.data(), data.size(), Release::R2000);
    BitReader h(data.data(), 0, Release::R2000);
    FieldSource source(d, d, h, 1);
    Fields f;
    readFields(table, source, f);
    const std::vector<Fields>& rows = f.list("rows");
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[1].list("cells").size(), 2u);
    EXPECT_EQ(rows[1].list("cells")[0].integer("value"), 3);
    EXPECT_EQ(rows[1].list("cells")[1].integer("value"), 4);
}

TEST(ObjectFields, ACountLargerThanTheDataIsRefused)
{
    // count = 200 with only a few bits left: no list of 200 is made.
    const std::vector<std::uint8_t> data = bits("10  01 11001000  00000001");
    BitReader d(data.data(), data.size(), Release::R2000);
    BitReader h(data.data(), 0, Release::R2000);
    FieldSource source(d, d, h, 1);
    Fields f;
    constexpr FieldSpec table[] = {field("flag", FieldType::BS), field("count", FieldType::BS),
                                   repeat("items", "count", kItem)};
    EXPECT_THROW(readFields(table, source, f), DecodeError);
}

TEST(StringStream, IsFoundBackFromTheEndOfTheData)
{
    // Data: 8 bits of other data, a 16-bit text stream (one UTF-16 "A" after
    // its BS length code 01 + count 1... kept short: we only locate it), its
    // size in bits, and the flag bit.
    std::string stream = "11110000";        // other data, bits 0..7
    stream += "0100000001 0100000100000000"; // BS 1, "A" as UTF-16: 26 bits at 8..33
    stream += "0001101000000000";           // size 26, little-endian RS at 34..49
    stream += "1";                          // present, bit 50
    const std::vector<std::uint8_t> data = bits(stream);
    BitReader all(data.data(), data.size(), Release::R2007);
    std::size_t start = 0;
    BitReader strings = stringStreamOf(all, 51, &start);
    EXPECT_EQ(start, 8u);
    EXPECT_EQ(strings.readText(), "A");

    // Without the flag there is no stream, and the data ends before the flag.
    const std::vector<std::uint8_t> none = bits("11110000 0");
    BitReader plain(none.data(), none.size(), Release::R2007);
    stringStreamOf(plain, 9, &start);
    EXPECT_EQ(start, 8u);

    // A size that reaches before the data is refused.
    const std::vector<std::uint8_t> lying = bits("0000000011111111 1");
    BitReader bad(lying.data(), lying.size(), Release::R2007);
    EXPECT_THROW(stringStreamOf(bad, 17, &start), DecodeError);
}

} // namespace
} // namespace cadhost::engine::dwg
