// The 2007 container: its compression, its Reed-Solomon code words, and the
// sections of the corpus drawings saved in that format.

#include "drawing_io.h"
#include "dwg/bit_reader.h"
#include "dwg/classes.h"
#include "dwg/container.h"
#include "dwg/dwg_file.h"
#include "dwg/framed_section.h"
#include "dwg/object_map.h"
#include "dwg/r2007_decompress.h"
#include "dwg/r2007_pages.h"
#include "dwg/r2007_reed_solomon.h"
#include "support/corpus.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace cadhost::engine::dwg {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string expand(const Bytes& in, std::size_t size)
{
    Bytes out = decompress2007(in.data(), in.size(), size);
    return std::string(out.begin(), out.end());
}

TEST(Decompress2007, ExpandsLiteralRunsAndCopies)
{
    // A short opening run ("ab", stored swapped), a copy of 6 bytes from 1
    // back, then a 3-byte run (stored reversed) given by the copy's low bits.
    EXPECT_EQ(expand({0x20, 0, 0, 0x02, 'b', 'a', 0x60, 0x03, 'z', 'y', 'x'}, 11), "abbbbbbbxyz");
    // An opening run of 8 bytes is stored as it is; the rest is zero padding.
    EXPECT_EQ(expand({0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, 10), std::string("ABCDEFGH\0\0", 10));
    // A long copy (0x1n: 3 + n bytes, 13-bit offset) ending the stream.
    EXPECT_EQ(expand({0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x12, 0x07, 0x00}, 13), "ABCDEFGHABCDE");
    EXPECT_EQ(expand({}, 3), std::string(3, '\0'));
}

// Literal runs keep their bytes in a fixed shuffled order; runs over 32
// bytes go in 32-byte steps.
TEST(Decompress2007, LaysOutLiteralRunsOfEveryShape)
{
    struct Case {
        std::size_t length;
        std::vector<int> order; // input index of each output byte
    };
    auto range = [](int from, int to) {
        std::vector<int> v(std::size_t(to - from));
        std::iota(v.begin(), v.end(), from);
        return v;
    };
    auto join = [](std::initializer_list<std::vector<int>> parts) {
        std::vector<int> v;
        for (const auto& p : parts)
            v.insert(v.end(), p.begin(), p.end());
        return v;
    };
    const Case cases[] = {
        {2, {1, 0}},
        {3, {2, 1, 0}},
        {5, {4, 0, 1, 2, 3}},
        {7, {6, 5, 1, 2, 3, 4, 0}},
        {16, join({range(8, 16), range(0, 8)})},
        {18, join({{17}, range(9, 17), range(1, 9), {0}})},
        {31, join({{30}, range(26, 30), range(18, 26), range(10, 18), range(2, 10), {1, 0}})},
        {40, join({range(24, 32), range(16, 24), range(8, 16), range(0, 8), range(32, 40)})},
    };
    for (const Case& c : cases) {
        Bytes in;
        if (c.length < 8)
            in = {0x20, 0, 0, std::uint8_t(c.length)};
        else if (c.length < 0x17)
            in = {std::uint8_t(c.length - 8)};
        else
            in = {0x0F, std::uint8_t(c.length - 0x17)};
        for (std::size_t i = 0; i < c.length; ++i)
            in.push_back(std::uint8_t(i));
        Bytes out = decompress2007(in.data(), in.size(), c.length);
        std::vector<int> got(out.begin(), out.end());
        EXPECT_EQ(got, c.order) << "run of " << c.length;
    }
}

TEST(Decompress2007, RefusesDamagedStreams)
{
    struct Case {
        const char* name;
        Bytes in;
        std::size_t size;
        const char* message;
    };
    const Case cases[] = {
        {"copy before the start", {0x20, 0, 0, 0x02, 'b', 'a', 0x60, 0x13}, 64, "before its start"},
        {"more output than declared",
         {0x20, 0, 0, 0x02, 'b', 'a', 0x60, 0x03, 'z', 'y', 'x'},
         9,
         "past its declared size"},
        {"run past the input", {0x05, 'A', 'B'}, 64, "past its end"},
        {"code cut off", {0x00, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0x12}, 64, "ends early"},
        {"opening cut off", {0x20, 0}, 64, "ends early"},
        {"run length cut off", {0x0F, 0xFF, 0xFF}, 64, "ends early"},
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

// Valid code words made independently of the decoder: multiples of the
// generator polynomial (x - a)(x - a^2)...(x - a^parity), byte p holding the
// coefficient of x^p.
class CodeWords {
public:
    explicit CodeWords(const ReedSolomonCode& code) : m_parity(255 - code.dataBytes)
    {
        unsigned x = 1;
        for (int i = 0; i < 255; ++i) {
            m_exp[i] = std::uint8_t(x);
            x <<= 1;
            if (x & 0x100)
                x ^= code.fieldPolynomial;
        }
        std::vector<std::uint8_t> g{1};
        for (int i = 1; i <= m_parity; ++i) {
            std::vector<std::uint8_t> next(g.size() + 1, 0);
            for (std::size_t j = 0; j < g.size(); ++j) {
                next[j + 1] ^= g[j];
                next[j] ^= mul(g[j], m_exp[i]);
            }
            g = next;
        }
        m_generator = g;
    }

    // The word whose message polynomial has the coefficients seed, seed+1, ...
    std::array<std::uint8_t, 255> word(int seed) const
    {
        std::array<std::uint8_t, 255> w{};
        for (int i = 0; i < 255 - m_parity; ++i)
            for (std::size_t j = 0; j < m_generator.size(); ++j)
                w[i + j] ^= mul(std::uint8_t(seed + i), m_generator[j]);
        return w;
    }

private:
    std::uint8_t mul(std::uint8_t a, std::uint8_t b) const
    {
        if (a == 0 || b == 0)
            return 0;
        int la = 0, lb = 0;
        while (m_exp[la] != a)
            ++la;
        while (m_exp[lb] != b)
            ++lb;
        return m_exp[(la + lb) % 255];
    }

    int m_parity;
    std::array<std::uint8_t, 255> m_exp{};
    std::vector<std::uint8_t> m_generator;
};

Bytes interleave(const std::vector<std::array<std::uint8_t, 255>>& words)
{
    Bytes out(words.size() * 255);
    for (std::size_t w = 0; w < words.size(); ++w)
        for (std::size_t i = 0; i < 255; ++i)
            out[i * words.size() + w] = words[w][i];
    return out;
}

Bytes dataOf(const std::vector<std::array<std::uint8_t, 255>>& words, int k)
{
    Bytes out;
    for (const auto& w : words)
        out.insert(out.end(), w.begin(), w.begin() + k);
    return out;
}

TEST(ReedSolomon2007, TakesTheDataOfInterleavedWordsAndRepairsThem)
{
    struct Case {
        const char* name;
        ReedSolomonCode code;
        std::size_t words;
        std::vector<std::size_t> damaged; // positions in the interleaved bytes
    };
    const Case cases[] = {
        {"system words, clean", kSystemPageCode, 3, {}},
        // Eight bad bytes in word 0 (positions 0, 3, 6 ... are its bytes), one in word 2.
        {"system words, mendable", kSystemPageCode, 3, {0, 3, 300, 303, 600, 603, 717, 762, 5}},
        {"data words, two bad bytes in each", kDataPageCode, 2, {0, 1, 500, 509}},
    };
    for (const Case& c : cases) {
        CodeWords maker(c.code);
        std::vector<std::array<std::uint8_t, 255>> words;
        for (std::size_t w = 0; w < c.words; ++w)
            words.push_back(maker.word(int(40 * w + 1)));
        Bytes coded = interleave(words);
        for (std::size_t p : c.damaged)
            coded[p] ^= 0x5A;
        std::size_t corrected = 0;
        Bytes data = decodeReedSolomon(coded.data(), c.words, c.code, &corrected);
        EXPECT_EQ(data, dataOf(words, c.code.dataBytes)) << c.name;
        EXPECT_EQ(corrected, c.damaged.size()) << c.name;
    }
}

TEST(ReedSolomon2007, RefusesAWordBeyondRepair)
{
    CodeWords maker(kSystemPageCode);
    std::vector<std::array<std::uint8_t, 255>> words{maker.word(7), maker.word(9)};
    Bytes coded = interleave(words);
    // Nine bad bytes in the second word: one more than its parity mends.
    for (std::size_t i = 0; i < 9; ++i)
        coded[(i * 20) * 2 + 1] ^= 0xC3;
    try {
        decodeReedSolomon(coded.data(), 2, kSystemPageCode);
        ADD_FAILURE() << "no error";
    } catch (const DecodeError& e) {
        EXPECT_NE(std::string(e.what()).find("code word 2 of 2"), std::string::npos) << e.what();
    }
}

void putLe64(Bytes& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// A section map of one entry: the eight numbers, the name in two-byte
// characters with its closing zero, then the pages (offset, stored size, id,
// size, compressed size, two checks).
Bytes sectionMap(const std::string& name, std::uint64_t size, std::uint64_t pageCount,
                 const std::vector<std::array<std::uint64_t, 4>>& pages, std::uint64_t nameBytes = 0)
{
    Bytes m;
    for (std::uint64_t v : {size, std::uint64_t(0xF800), std::uint64_t(0), std::uint64_t(0),
                            nameBytes ? nameBytes : 2 * name.size() + 2, std::uint64_t(0), std::uint64_t(4), pageCount})
        putLe64(m, v);
    for (char c : name) {
        m.push_back(std::uint8_t(c));
        m.push_back(0);
    }
    m.push_back(0);
    m.push_back(0);
    for (const auto& p : pages)
        for (std::uint64_t v : {p[0], std::uint64_t(0x200), p[1], p[2], p[3], std::uint64_t(0), std::uint64_t(0)})
            putLe64(m, v);
    return m;
}

TEST(Pages2007, ReadsTheSectionMap)
{
    Bytes map = sectionMap("AcDb:Handles", 0x20000, 2, {{0, 7, 0xF800, 0x100}, {0xF800, 9, 0x10800, 0x80}});
    map.resize(map.size() + 40, 0); // padding shorter than an entry
    std::vector<R2007Section> sections = parseR2007SectionMap(map);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, "AcDb:Handles");
    EXPECT_EQ(sections[0].size, 0x20000u);
    EXPECT_EQ(sections[0].encoding, 4u);
    ASSERT_EQ(sections[0].pages.size(), 2u);
    EXPECT_EQ(sections[0].pages[1].offset, 0xF800u);
    EXPECT_EQ(sections[0].pages[1].id, 9u);
    EXPECT_EQ(sections[0].pages[1].size, 0x10800u);
    EXPECT_EQ(sections[0].pages[1].compressedSize, 0x80u);

    for (const Bytes& bad :
         {sectionMap("AcDb:Header", 16, 3, {{0, 1, 16, 16}}), sectionMap("AcDb:Header", 16, 0, {}, 0x10000)})
        EXPECT_THROW(parseR2007SectionMap(bad), DecodeError);
}

// A section whose pages would land outside it, outside the file or on pages
// the page map does not list is refused with its name and the page.
TEST(Pages2007, RefusesSectionsThatDoNotFit)
{
    const Bytes zeros(0x2000, 0);
    const FileBytes file{zeros.data(), zeros.size()};
    const std::map<std::uint64_t, R2007PageLocation> pages = {{1, {0x480, 0x400}}, {2, {0x1F00, 0x400}}};
    auto section = [](std::uint64_t size, std::vector<R2007SectionPage> list) {
        R2007Section s;
        s.name = "AcDb:Classes";
        s.size = size;
        s.pageSize = 0xF800;
        s.encoding = 4;
        s.pages = std::move(list);
        return s;
    };
    struct Case {
        const char* name;
        R2007Section section;
        const char* message;
    };
    R2007Section encrypted = section(16, {{0, 1, 16, 16}});
    encrypted.encryption = 1;
    R2007Section unknownCoding = section(16, {{0, 1, 16, 16}});
    unknownCoding.encoding = 3;
    const Case cases[] = {
        {"encrypted", encrypted, "encrypted"},
        {"unknown coding", unknownCoding, "unknown page coding 3"},
        {"page past the section", section(0x100, {{0xF0, 1, 0x20, 0x20}}), "outside the section"},
        {"page not in the page map", section(16, {{0, 5, 16, 16}}), "page map does not list"},
        {"page past the file", section(0x400, {{0, 2, 0x400, 0x400}}), "outside the file"},
        {"size far past the pages", section(0x40000, {{0, 1, 16, 16}}), "its pages end at 16"},
        {"stored bytes past the page", section(0x1000, {{0, 1, 0x1000, 0x800}}), "stored bytes in a page of"},
    };
    for (const Case& c : cases) {
        try {
            readR2007Section(file, pages, c.section);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DecodeError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
            EXPECT_NE(what.find("AcDb:Classes"), std::string::npos) << c.name << ": " << what;
        }
    }
    // A clean page of zeros: the code words check out and the data is copied.
    EXPECT_EQ(readR2007Section(file, pages, section(16, {{0, 1, 16, 16}})), Bytes(16, 0));
}

Bytes fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray all = f.readAll();
    return Bytes(all.begin(), all.end());
}

QStringList drawings2007()
{
    return QDir(tessaro::testing::corpusDir() + "/dwg/2007").entryList({"*.dwg"}, QDir::Files, QDir::Name);
}

// Every drawing's sections come out whole: header and classes in their
// checked frames, an object map whose every entry lies in the object data,
// the objects decoded and the preview found.
TEST(Container2007, ReadsTheSectionsOfTheCorpusDrawings)
{
    TESSARO_REQUIRE_CORPUS();
    const QString dir = tessaro::testing::corpusDir() + "/dwg/2007/";
    const QStringList names = drawings2007();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        Bytes bytes = fileBytes(dir + name);
        try {
            Container c = readContainer(bytes.data(), bytes.size());
            EXPECT_EQ(c.release, Release::R2007);
            openFramedSection(c.header, kHeaderSentinel, c.release, c.maintenance, "header");
            EXPECT_FALSE(readClasses(c).empty());
            EXPECT_FALSE(readObjectMap(c.handles, c.objects.size()).empty());

            DwgFile file = decodeDwgFile(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            EXPECT_FALSE(file.objects.empty());
            EXPECT_FALSE(file.preview.empty());
        } catch (const DecodeError& e) {
            ADD_FAILURE() << e.what();
        }
        LoadResult loaded = loadDrawing(dir + name);
        EXPECT_TRUE(loaded.drawing) << loaded.error.toStdString();
    }
}

// Bytes damaged within what the parity mends are repaired; damage beyond
// it, and files cut short, give an error saying what is wrong, never a crash.
TEST(Container2007, RepairsOrRefusesDamagedFiles)
{
    TESSARO_REQUIRE_CORPUS();
    const Bytes original = fileBytes(tessaro::testing::corpusDir() + "/dwg/2007/Line.dwg");
    ASSERT_GT(original.size(), 0x2000u);

    Bytes mended = original;
    for (std::size_t i = 0; i < 8; ++i)
        mended[0x80 + 3 * 10 * i] ^= 0xFF; // eight bytes of the header's first code word
    EXPECT_NO_THROW(readContainer(mended.data(), mended.size()));

    struct Case {
        const char* name;
        std::size_t offset;
        std::size_t length; // bytes overwritten with 0xA5
        std::size_t cut;    // file cut to this size (0: kept)
        const char* message;
    };
    const Case cases[] = {
        {"header beyond repair", 0x80, 0x100, 0, "file header is damaged"},
        {"page map beyond repair", 0x480, 0x100, 0, "page map"},
        {"cut inside the header", 0, 0, 0x100, "file header"},
        {"cut inside the first pages", 0, 0, 0x1000, "more than the file holds"},
        {"cut in half", 0, 0, original.size() / 2, "outside the file"},
    };
    for (const Case& c : cases) {
        Bytes damaged = original;
        std::memset(damaged.data() + c.offset, 0xA5, c.length);
        if (c.cut)
            damaged.resize(c.cut);
        try {
            readContainer(damaged.data(), damaged.size());
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DecodeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

} // namespace
} // namespace cadhost::engine::dwg
