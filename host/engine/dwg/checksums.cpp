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

constexpr auto kCrc16Table = makeCrc16Table();

// Two bytes at a time: the check is linear in its input, so the second
// byte's step folds into a table of its own.
constexpr std::array<std::uint16_t, 256> makeCrc16PairTable()
{
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        const std::uint16_t first = kCrc16Table[i];
        table[i] = static_cast<std::uint16_t>((first >> 8) ^ kCrc16Table[first & 0xFF]);
    }
    return table;
}

constexpr auto kCrc16PairTable = makeCrc16PairTable();

} // namespace

std::uint16_t crc16(std::uint16_t seed, const std::uint8_t* data, std::size_t size)
{
    std::uint16_t crc = seed;
    std::size_t i = 0;
    for (; i + 1 < size; i += 2) {
        const unsigned x = crc ^ (data[i] | (unsigned(data[i + 1]) << 8));
        crc = static_cast<std::uint16_t>(kCrc16Table[x >> 8] ^ kCrc16PairTable[x & 0xFF]);
    }
    if (i < size)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kCrc16Table[(crc ^ data[i]) & 0xFF]);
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
