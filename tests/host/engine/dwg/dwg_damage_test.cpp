// Damaged drawing files: each is refused with a message that says what is
// wrong and where, without crashing, hanging or running out of memory.

#include "dwg/checksums.h"
#include "dwg/dwg_reader.h"
#include "dwg/object_map.h"
#include "dwg/bit_reader.h"
#include "support/corpus.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace cadhost::engine::dwg {
namespace {

std::string corpusBytes(const QString& relative)
{
    QFile f(tessaro::testing::corpusDir() + "/dwg/" + relative);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = f.readAll();
    return std::string(all.constData(), std::size_t(all.size()));
}

std::uint32_t le32(const std::string& s, std::size_t at)
{
    auto b = [&](std::size_t i) { return std::uint32_t(std::uint8_t(s[at + i])); };
    return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

void put32(std::string& s, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Rewrites the checksum of an R13-2000 file header after a change to it.
void resealHeader(std::string& s)
{
    const std::uint32_t records = le32(s, 0x15);
    const std::size_t at = 0x19 + records * 9;
    static const std::uint16_t masks[] = {0, 0, 0, 0xA598, 0x8101, 0x3CC4, 0x8461};
    std::uint16_t crc = crc16(0, reinterpret_cast<const std::uint8_t*>(s.data()), at) ^ masks[records];
    s[at] = char(crc & 0xFF);
    s[at + 1] = char(crc >> 8);
}

// Offset of an R13-2000 section locator record's address field.
std::size_t locatorAddress(const std::string& s, int section)
{
    const std::uint32_t records = le32(s, 0x15);
    for (std::uint32_t i = 0; i < records; ++i)
        if (s[0x19 + i * 9] == section)
            return 0x19 + i * 9 + 1;
    return 0;
}

QString errorOf(const std::string& bytes)
{
    ReadResult r = readDwg(bytes);
    EXPECT_FALSE(r.drawing) << "a damaged file was read";
    return r.error;
}

struct DamageCase {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* message; // a part of the error text
};

// Each damage applied to a copy of a good file is refused with its message.
template <std::size_t N>
void expectRefusals(const std::string& good, const DamageCase (&cases)[N])
{
    for (const DamageCase& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        const QString error = errorOf(bytes);
        EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.name << ": " << error.toStdString();
    }
}

TEST(DwgDamage, Release2000FilesWithBrokenStructureAreRefused)
{
    TESSARO_REQUIRE_CORPUS();
    const std::string good = corpusBytes("2000/circle.dwg");
    ASSERT_FALSE(good.empty());
    ASSERT_TRUE(readDwg(good).drawing);

    const DamageCase cases[] = {
        {"empty file", [](std::string& s) { s.clear(); }, "too short"},
        {"unknown version", [](std::string& s) { s[5] = '9'; }, "unsupported drawing format version \"AC1019\""},
        {"release 12", [](std::string& s) { s.replace(0, 6, "AC1009"); },
         "version \"AC1009\" (a release before R13; save it as DXF, or in a release from R13 to 2018)"},
        {"release 2.10", [](std::string& s) { s.replace(0, 6, "AC2.10"); }, "(a release before R13"},
        {"a newer release", [](std::string& s) { s.replace(0, 6, "AC1035"); }, "(a release newer than 2018"},
        {"cut inside the file header", [](std::string& s) { s.resize(0x20); }, "file header is cut short"},
        {"file header checksum", [](std::string& s) { s[0x1A] ^= 0x40; }, "file header checksum is wrong"},
        {"header section outside the file",
         [](std::string& s) {
             put32(s, locatorAddress(s, 0), 0x7FFFFFF0);
             resealHeader(s);
         },
         "header variables section at offset 2147483632"},
        {"object map section longer than the file",
         [](std::string& s) {
             put32(s, locatorAddress(s, 2) + 4, 0x7FFFFFF0);
             resealHeader(s);
         },
         "object map section"},
        {"class data checksum",
         [](std::string& s) { s[le32(s, locatorAddress(s, 1)) + 24] ^= 0x01; }, "classes section has a wrong checksum"},
        {"object map page checksum",
         [](std::string& s) { s[le32(s, locatorAddress(s, 2)) + 5] ^= 0x01; }, "object map page at byte 0 has a wrong checksum"},
        {"truncated in the object data", [](std::string& s) { s.resize(s.size() / 2); }, "lies outside the file"},
    };
    expectRefusals(good, cases);
}

TEST(DwgDamage, AnObjectWhoseSizeOrChecksumLiesNamesItsHandleAndOffset)
{
    TESSARO_REQUIRE_CORPUS();
    const std::string good = corpusBytes("2000/Line.dwg");
    ASSERT_FALSE(good.empty());
    // Find the first object through the map, as the reader does.
    const std::size_t mapAt = le32(good, locatorAddress(good, 2));
    const std::size_t mapSize = le32(good, locatorAddress(good, 2) + 4);
    std::vector<std::uint8_t> map(good.begin() + mapAt, good.begin() + mapAt + mapSize);
    std::vector<ObjectLocation> locations = readObjectMap(map, good.size());
    ASSERT_FALSE(locations.empty());
    const ObjectLocation first = locations.front();

    std::string wrongSize = good;
    wrongSize[first.offset] = char(0xFF); // modular size: 0x7FFF and more to come
    wrongSize[first.offset + 1] = char(0xFF);
    wrongSize[first.offset + 2] = char(0x7F);
    wrongSize[first.offset + 3] = char(0x00);
    QString error = errorOf(wrongSize);
    EXPECT_TRUE(error.contains(QStringLiteral("object %1 at offset %2").arg(handleText(first.handle)).arg(first.offset)))
        << error.toStdString();
    EXPECT_TRUE(error.contains("runs past the end of the data")) << error.toStdString();

    std::string wrongData = good;
    wrongData[first.offset + 4] ^= 0x10;
    error = errorOf(wrongData);
    EXPECT_TRUE(error.contains("wrong checksum")) << error.toStdString();
}

// A header section whose later variables do not fit (here: its data cut to
// half, with a checksum that matches) still gives the drawing. The leading
// variables are kept; the rest keep their defaults, and the reader says why.
TEST(DwgDamage, HeaderVariablesThatDoNotFitKeepTheirDefaults)
{
    TESSARO_REQUIRE_CORPUS();
    const std::string good = corpusBytes("2000/Arc.dwg");
    ASSERT_FALSE(good.empty());
    const ReadResult whole = readDwg(good);
    ASSERT_TRUE(whole.drawing);
    ASSERT_TRUE(whole.stats.headerProblem.isEmpty()) << whole.stats.headerProblem.toStdString();
    ASSERT_LT(whole.drawing->header.extMin.x, whole.drawing->header.extMax.x);

    std::string cut = good;
    const std::size_t section = le32(cut, locatorAddress(cut, 0));
    const std::uint32_t size = le32(cut, section + 16) / 2;
    put32(cut, section + 16, size);
    const std::uint16_t crc = crc16(0xC0C1, reinterpret_cast<const std::uint8_t*>(cut.data()) + section + 16, 4 + size);
    cut[section + 20 + size] = char(crc & 0xFF);
    cut[section + 20 + size + 1] = char(crc >> 8);

    const ReadResult read = readDwg(cut);
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    EXPECT_TRUE(read.stats.headerProblem.contains("ends early")) << read.stats.headerProblem.toStdString();
    const Header& h = read.drawing->header;
    EXPECT_EQ(h.ltScale, whole.drawing->header.ltScale);
    EXPECT_EQ(h.tileMode, whole.drawing->header.tileMode);
    EXPECT_EQ(h.extMin, Header().extMin);
    EXPECT_EQ(h.extMax, Header().extMax);
    EXPECT_EQ(h.insUnits, Header().insUnits);
    EXPECT_EQ(read.drawing->blocks.size(), whole.drawing->blocks.size());
    // New handles still come after every handle in the file.
    for (const Block& b : read.drawing->blocks)
        for (const Entity& e : b.entities)
            EXPECT_LT(e.properties.handle, h.handSeed);
}

// A page of the object map: size (big-endian), pairs, checksum (big-endian).
std::vector<std::uint8_t> mapPage(const std::vector<std::uint8_t>& pairs, bool goodChecksum = true)
{
    std::vector<std::uint8_t> page;
    std::size_t size = pairs.size() + 2;
    page.push_back(std::uint8_t(size >> 8));
    page.push_back(std::uint8_t(size & 0xFF));
    page.insert(page.end(), pairs.begin(), pairs.end());
    std::uint16_t crc = crc16(0xC0C1, page.data(), page.size());
    if (!goodChecksum)
        crc ^= 1;
    page.push_back(std::uint8_t(crc >> 8));
    page.push_back(std::uint8_t(crc & 0xFF));
    return page;
}

TEST(DwgDamage, ObjectMapsThatLieAreRefused)
{
    const std::vector<std::uint8_t> closing = {0x00, 0x02, 0x00, 0x00};
    auto withClosing = [&](std::vector<std::uint8_t> page) {
        page.insert(page.end(), closing.begin(), closing.end());
        return page;
    };
    // Handles 1 and 2 at offsets 10 and 30.
    std::vector<ObjectLocation> ok = readObjectMap(withClosing(mapPage({0x01, 0x0A, 0x01, 0x14})), 100);
    ASSERT_EQ(ok.size(), 2u);
    EXPECT_EQ(ok[1].handle, 2u);
    EXPECT_EQ(ok[1].offset, 30u);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> map;
        const char* message;
    };
    const Case cases[] = {
        {"offset past the data", withClosing(mapPage({0x01, 0x7F})), "outside the object data"},
        {"negative offset", withClosing(mapPage({0x01, 0x45})), "outside the object data"},
        {"wrong checksum", withClosing(mapPage({0x01, 0x0A}, false)), "wrong checksum"},
        {"no closing page", mapPage({0x01, 0x0A}), "ends without its closing page"},
        {"page longer than the map", {0x10, 0x00, 0x01, 0x0A}, "runs past the map"},
    };
    for (const Case& c : cases) {
        try {
            readObjectMap(c.map, 100);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DecodeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

TEST(DwgDamage, Release2004FilesWithBrokenStructureAreRefused)
{
    TESSARO_REQUIRE_CORPUS();
    const std::string good = corpusBytes("2004/circle.dwg");
    ASSERT_FALSE(good.empty());
    const DamageCase cases[] = {
        {"cut before the scrambled header", [](std::string& s) { s.resize(0x90); }, "file header"},
        {"scrambled header signature", [](std::string& s) { s[0x81] ^= 0x20; }, "signature does not decode"},
        {"scrambled header checksum", [](std::string& s) { s[0x80 + 0x30] ^= 0x01; }, "file header checksum is wrong"},
        {"cut before the page map", [](std::string& s) { s.resize(0x200); }, "outside the file"},
    };
    expectRefusals(good, cases);
}

// Random damage anywhere: the reader answers every time, with a drawing or
// an error.
TEST(DwgDamage, RandomDamageNeverCrashes)
{
    TESSARO_REQUIRE_CORPUS();
    std::mt19937 random(20261213);
    for (const char* name : {"2000/entities-2d.dwg", "2004/Text.dwg", "2018/Spline.dwg"}) {
        const std::string good = corpusBytes(name);
        ASSERT_FALSE(good.empty()) << name;
        int refused = 0;
        for (int round = 0; round < 150; ++round) {
            std::string bytes = good;
            const int changes = 1 + int(random() % 8);
            for (int i = 0; i < changes; ++i)
                bytes[random() % bytes.size()] = char(random() & 0xFF);
            if (round % 10 == 0)
                bytes.resize(random() % bytes.size());
            ReadResult r = readDwg(bytes);
            if (!r.drawing) {
                ++refused;
                EXPECT_FALSE(r.error.isEmpty()) << name << " round " << round;
            }
        }
        EXPECT_GT(refused, 0) << name;
    }
}

} // namespace
} // namespace cadhost::engine::dwg
