#include "checksums.h"

#include <zlib.h>

#include <array>

namespace cadhost::engine::dwg {

namespace {

constexpr std::array<std::uint16_t, 256> makeCrc16Table()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        table[i] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

// Eight bytes at a time: the check is linear in its input, so the step of
// a byte followed by k more folds into a table of its own (tables[k]).
constexpr std::array<std::array<std::uint16_t, 256>, 8> makeCrc16Tables()
{
    std::array<std::array<std::uint16_t, 256>, 8> tables{};
    tables[0] = makeCrc16Table();
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (unsigned i = 0; i < 256; ++i) {
            const std::uint16_t previous = tables[k - 1][i];
            tables[k][i] = static_cast<std::uint16_t>((previous >> 8) ^ tables[0][previous & 0xFF]);
        }
    return tables;
}

constexpr auto kCrc16Tables = makeCrc16Tables();

} // namespace

std::uint16_t crc16(std::uint16_t seed, const std::uint8_t* data, std::size_t size)
{
    const auto& t = kCrc16Tables;
    std::uint16_t crc = seed;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const unsigned x = crc ^ (data[i] | (unsigned(data[i + 1]) << 8));
        crc = static_cast<std::uint16_t>(t[7][x & 0xFF] ^ t[6][x >> 8] ^ t[5][data[i + 2]] ^ t[4][data[i + 3]] ^
                                         t[3][data[i + 4]] ^ t[2][data[i + 5]] ^ t[1][data[i + 6]] ^
                                         t[0][data[i + 7]]);
    }
    for (; i < size; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ t[0][(crc ^ data[i]) & 0xFF]);
    return crc;
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size)
{
    return static_cast<std::uint32_t>(::crc32(0L, data, static_cast<uInt>(size)));
}

std::uint32_t pageChecksum(std::uint32_t seed, const std::uint8_t* data, std::size_t size)
{
    return static_cast<std::uint32_t>(::adler32(seed, data, static_cast<uInt>(size)));
}

} // namespace cadhost::engine::dwg
