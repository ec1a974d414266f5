#include "r2007_file_header.h"

#include "bit_reader.h"
#include "r2007_decompress.h"
#include "r2007_reed_solomon.h"

#include <algorithm>
#include <array>
#include <vector>

namespace cadhost::engine::dwg {

namespace {

constexpr std::uint64_t kHeaderBlockAddress = 0x80;
constexpr std::size_t kHeaderWords = 3;
constexpr std::size_t kExpandedHeaderSize = 0x110;
// Page numbers and map addresses count from the end of the header block.
constexpr std::uint64_t kPagesStart = 0x480;
constexpr std::size_t kHeaderCheckAt = 0x108;

constexpr std::array<std::uint64_t, 256> makeCrc64Table()
{
    constexpr std::uint64_t polynomial = 0x42F0E1EBA9EA3693; // ECMA-182
    std::array<std::uint64_t, 256> table{};
    for (std::uint64_t i = 0; i < 256; ++i) {
        std::uint64_t crc = i << 56;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 63) ? (crc << 1) ^ polynomial : crc << 1;
        table[i] = crc;
    }
    return table;
}

constexpr auto kCrc64Table = makeCrc64Table();

// The 64-bit check of the expanded header: the bytes of every 8-byte group
// are fed pairwise from the last pair to the first, a shorter tail in its
// own fixed order; the seed is first stirred with the data's length.
std::uint64_t headerCheck(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint8_t kGroup[8] = {6, 7, 4, 5, 2, 3, 0, 1};
    static constexpr std::uint8_t kTail[8][7] = {
        {}, {0}, {0, 1}, {0, 1, 2}, {2, 3, 0, 1}, {2, 3, 0, 1, 4}, {2, 3, 0, 1, 4, 5}, {2, 3, 0, 1, 4, 5, 6},
    };
    std::uint64_t seed = std::uint64_t(size) * 0x343FD + 0x269EC3;
    seed = seed * 0x1000343FDull + (size + 0x269EC3);
    std::uint64_t crc = ~seed;
    auto feed = [&crc](std::uint8_t b) { crc = kCrc64Table[(b ^ (crc >> 56)) & 0xFF] ^ (crc << 8); };
    std::size_t at = 0;
    for (; size - at >= 8; at += 8)
        for (std::uint8_t i : kGroup)
            feed(data[at + i]);
    for (std::size_t i = 0; i < size - at; ++i)
        feed(data[at + kTail[size - at][i]]);
    return ~crc;
}

} // namespace

const std::uint8_t* FileBytes::at(std::uint64_t offset, std::uint64_t length, const std::string& what) const
{
    if (offset > size || length > size - offset)
        throw DecodeError(what + " at offset " + hexText(offset) + " (" + std::to_string(length) +
                          " bytes) lies outside the file of " + std::to_string(size) + " bytes");
    return data + offset;
}

std::uint64_t readLe64(const std::uint8_t* p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

std::string hexText(std::uint64_t value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[value & 15]);
        value >>= 4;
    } while (value);
    return "0x" + s;
}

R2007FileHeader readR2007FileHeader(const FileBytes& file)
{
    const std::uint8_t* coded = file.at(kHeaderBlockAddress, kHeaderWords * 255, "the file header");
    R2007FileHeader h;
    std::vector<std::uint8_t> block;
    try {
        block = decodeReedSolomon(coded, kHeaderWords, kSystemPageCode);
    } catch (const DecodeError& e) {
        throw DecodeError(std::string("the file header is damaged: ") + e.what());
    }

    // Check values, then the stored length: negative when the data is kept as it is.
    const auto stored = static_cast<std::int32_t>(block[0x18] | (block[0x19] << 8) | (block[0x1A] << 16) |
                                                  (std::uint32_t(block[0x1B]) << 24));
    const std::uint64_t length = stored < 0 ? -std::int64_t(stored) : std::int64_t(stored);
    if (length > block.size() - 0x20)
        throw DecodeError("the file header declares " + std::to_string(length) + " bytes of data in a block of " +
                          std::to_string(block.size() - 0x20));
    std::vector<std::uint8_t> fields;
    try {
        if (stored < 0) {
            fields.assign(block.begin() + 0x20, block.begin() + 0x20 + std::ptrdiff_t(length));
            fields.resize(kExpandedHeaderSize, 0);
        } else {
            fields = decompress2007(block.data() + 0x20, length, kExpandedHeaderSize);
        }
    } catch (const DecodeError& e) {
        throw DecodeError(std::string("the file header is damaged: ") + e.what());
    }

    const std::uint64_t check = readLe64(fields.data() + kHeaderCheckAt);
    std::fill(fields.begin() + kHeaderCheckAt, fields.end(), 0);
    if (headerCheck(fields.data(), fields.size()) != check)
        throw DecodeError("the file header is damaged: its check value does not match");

    const std::uint8_t* f = fields.data();
    const std::uint64_t pageMapOffset = readLe64(f + 0x38);
    if (pageMapOffset > file.size)
        throw DecodeError("the file header places the page map at " + hexText(pageMapOffset) +
                          ", outside the file of " + std::to_string(file.size) + " bytes");
    h.pageMap.address = kPagesStart + pageMapOffset;
    h.pageMap.compressedSize = readLe64(f + 0x50);
    h.pageMap.size = readLe64(f + 0x58);
    h.pageMap.repeatCount = readLe64(f + 0x18);
    h.sectionMapId = readLe64(f + 0xC0);
    h.sectionMap.compressedSize = readLe64(f + 0xB0);
    h.sectionMap.size = readLe64(f + 0xC8);
    h.sectionMap.repeatCount = readLe64(f + 0xD8);
    return h;
}

} // namespace cadhost::engine::dwg
