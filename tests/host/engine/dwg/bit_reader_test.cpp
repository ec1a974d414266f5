// The bit-packed value codes of the object and header data.

#include "dwg/bit_reader.h"

#include "bit_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace cadhost::engine::dwg {
namespace {

using testing::bits;

struct NumberCase {
    const char* name;
    std::string stream;
    std::function<double(BitReader&)> read;
    double expected;
    std::size_t bitsUsed;
};

TEST(BitReader, ReadsEachValueCode)
{
    auto bs = [](BitReader& r) { return double(r.readBS()); };
    auto bl = [](BitReader& r) { return double(r.readBL()); };
    auto bd = [](BitReader& r) { return r.readBD(); };
    auto mc = [](BitReader& r) { return double(r.readMC()); };
    auto smc = [](BitReader& r) { return double(r.readSignedMC()); };
    auto ms = [](BitReader& r) { return double(r.readMS()); };
    auto dd = [](BitReader& r) { return r.readDD(2.0); };
    auto bll = [](BitReader& r) { return double(r.readBLL()); };
    const NumberCase cases[] = {
        {"BS short", "00 00000010 00000001", bs, 258, 18},
        {"BS byte", "01 11111111", bs, 255, 10},
        {"BS zero", "10", bs, 0, 2},
        {"BS 256", "11", bs, 256, 2},
        {"BL long", "00 00000001 00000000 00000001 00000000", bl, 65537, 34},
        {"BL byte", "01 00000111", bl, 7, 10},
        {"BL zero", "10", bl, 0, 2},
        {"BD one", "01", bd, 1.0, 2},
        {"BD zero", "10", bd, 0.0, 2},
        // 2.5 = 0x4004000000000000, little-endian
        {"BD double", "00 00000000 00000000 00000000 00000000 00000000 00000000 00000100 01000000", bd, 2.5, 66},
        {"DD default", "00", dd, 2.0, 2},
        // keeps the high bytes of 2.0 (0x4000000000000000), replaces the low four
        {"DD low bytes", "01 00000000 00000000 00000000 00000000", dd, 2.0, 34},
        // bytes 4 and 5, then 0..3: 0x4000800000000000 from 2.0's 0x4000000000000000
        {"DD six bytes", "10 00000000 10000000 00000000 00000000 00000000 00000000", dd, 2.0625, 50},
        {"BLL", "010 00000001 00000001", bll, 257, 19},
        {"MC two bytes", "10000001 00000001", mc, 129, 16},
        {"MC signed negative", "01000011", smc, -3, 8},
        {"MC signed two bytes", "10000000 00000001", smc, 128, 16},
        {"MS two words", "00000001 10000000 00000001 00000000", ms, 32769, 32},
    };
    for (const NumberCase& c : cases) {
        std::vector<std::uint8_t> data = bits(c.stream);
        BitReader r(data.data(), data.size(), Release::R2000);
        EXPECT_EQ(c.read(r), c.expected) << c.name;
        EXPECT_EQ(r.position(), c.bitsUsed) << c.name;
    }
}

TEST(BitReader, RefusesCodesThatDoNotExistAndDataThatEndsEarly)
{
    struct Case {
        const char* name;
        std::string stream;
        std::function<void(BitReader&)> read;
        const char* message;
    };
    const Case cases[] = {
        {"BL code 3", "11", [](BitReader& r) { r.readBL(); }, "invalid long"},
        {"BD code 3", "11", [](BitReader& r) { r.readBD(); }, "invalid double"},
        {"BS cut short", "00 00000001", [](BitReader& r) { r.readBS(); }, "ends early"},
        {"text longer than data", "01 00001000 01000001", [](BitReader& r) { r.readText8(); }, "ends early"},
        {"handle of nine bytes", "0100 1001", [](BitReader& r) { r.readHandle(); }, "handle of 9 bytes"},
        {"endless modular number", std::string(12 * 9, '1'), [](BitReader& r) { r.readMC(); }, "too long"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data = bits(c.stream);
        BitReader r(data.data(), data.size(), Release::R2000);
        r.setEndBit(std::min(r.endBit(), c.stream.size()));
        try {
            c.read(r);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DecodeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(BitReader, ReadsHandlesTextsAndReleaseDependentForms)
{
    // Handle: code 5, two bytes 0x01 0x2C.
    std::vector<std::uint8_t> h = bits("0101 0010 00000001 00101100");
    BitReader hr(h.data(), h.size(), Release::R2000);
    HandleRef ref = hr.readHandle();
    EXPECT_EQ(ref.code, 5);
    EXPECT_EQ(ref.value, 0x12Cu);

    // 8-bit text keeps the stored bytes; UTF-16 text becomes UTF-8.
    std::vector<std::uint8_t> t8 = bits("01 00000010 01000001 11101001");
    BitReader r8(t8.data(), t8.size(), Release::R2000);
    EXPECT_EQ(r8.readText(), std::string("A\xE9"));
    std::vector<std::uint8_t> t16 = bits("01 00000001 11101001 00000000");
    BitReader r16(t16.data(), t16.size(), Release::R2007);
    EXPECT_EQ(r16.readText(), std::string("\xC3\xA9"));

    // Extrusion and thickness: one bit for the default from 2000 on,
    // always stored before.
    std::vector<std::uint8_t> e = bits("1 1");
    BitReader r2000(e.data(), e.size(), Release::R2000);
    Point3 z = r2000.readExtrusion();
    EXPECT_EQ(z.z, 1.0);
    EXPECT_EQ(r2000.readThickness(), 0.0);
    std::vector<std::uint8_t> old = bits("10 10 01 01");
    BitReader r14(old.data(), old.size(), Release::R14);
    Point3 p = r14.readExtrusion();
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.z, 1.0);
    EXPECT_EQ(r14.readThickness(), 1.0);

    // Object types: a byte, a byte above 0x1F0, or a short from 2010 on.
    std::vector<std::uint8_t> ot = bits("01 00000010");
    BitReader r2010(ot.data(), ot.size(), Release::R2010);
    EXPECT_EQ(r2010.readObjectType(), 0x1F2);
}

} // namespace
} // namespace cadhost::engine::dwg
