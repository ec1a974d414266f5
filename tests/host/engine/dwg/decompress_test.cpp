// The back-reference compression of 2004-family pages.

#include "dwg/bit_reader.h"
#include "dwg/decompress_2004.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadhost::engine::dwg {
namespace {

std::string expand(const std::vector<std::uint8_t>& in, std::size_t size)
{
    std::vector<std::uint8_t> out = decompress2004(in.data(), in.size(), size);
    return std::string(out.begin(), out.end());
}

TEST(Decompress2004, ExpandsLiteralsAndBackReferences)
{
    // Four literals, then "copy 4 from 4 back", then the end code.
    EXPECT_EQ(expand({0x01, 'A', 'B', 'C', 'D', 0x5C, 0x00, 0x11}, 8), "ABCDABCD");
    // An overlapping copy repeats the last byte.
    EXPECT_EQ(expand({0x01, 'A', 'B', 'C', 'D', 0x50, 0x00, 0x11}, 8), "ABCDDDDD");
    // Longer overlapping copies repeat the last two or three bytes.
    EXPECT_EQ(expand({0x01, 'A', 'B', 'C', 'D', 0xF4, 0x00, 0x11}, 18), "ABCDCDCDCDCDCDCDCD");
    EXPECT_EQ(expand({0x01, 'A', 'B', 'C', 'D', 0xF8, 0x00, 0x11}, 18), "ABCDBCDBCDBCDBCDBC");
    // A copy followed by two literals taken from its low bits.
    EXPECT_EQ(expand({0x01, 'A', 'B', 'C', 'D', 0x5E, 0x00, 'x', 'y', 0x11}, 10), "ABCDABCDxy");
    // Output shorter than the page is padded with zeros.
    EXPECT_EQ(expand({0x01, 'A', 'B', 'C', 'D', 0x11}, 6), std::string("ABCD\0\0", 6));
}

TEST(Decompress2004, RefusesDamagedStreams)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> in;
        std::size_t size;
        const char* message;
    };
    const Case cases[] = {
        {"no end code", {0x01, 'A', 'B', 'C', 'D'}, 8, "ends early"},
        {"reference before the start", {0x01, 'A', 'B', 'C', 'D', 0x5C, 0x05, 0x11}, 64, "before its start"},
        {"more output than declared", {0x01, 'A', 'B', 'C', 'D', 0x5C, 0x00, 0x11}, 6, "past its declared size"},
        {"literals past the input", {0x05, 'A', 'B'}, 64, "ends early"},
        {"unknown code", {0x01, 'A', 'B', 'C', 'D', 0x0F, 0x11}, 64, "unexpected code"},
    };
    for (const Case& c : cases) {
        try {
            expand(c.in, c.size);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DecodeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

} // namespace
} // namespace cadhost::engine::dwg
