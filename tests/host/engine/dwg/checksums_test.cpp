// The 16-bit check of objects and sections, read several bytes at a time,
// against the check worked out bit by bit.

#include "dwg/checksums.h"

#include <gtest/gtest.h>

#include <vector>

namespace cadhost::engine::dwg {
namespace {

std::uint16_t crc16BitByBit(std::uint16_t crc, const std::vector<std::uint8_t>& data)
{
    for (std::uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return crc;
}

TEST(Checksums, Crc16AgreesWithTheBitwiseCheckForEveryLengthAndSeed)
{
    std::vector<std::uint8_t> data;
    std::uint32_t state = 12345;
    for (int i = 0; i < 40; ++i) {
        state = state * 1103515245u + 12345u;
        data.push_back(std::uint8_t(state >> 16));
    }
    for (std::uint16_t seed : {std::uint16_t(0), std::uint16_t(0xC0C1), std::uint16_t(0xFFFF)})
        for (std::size_t length = 0; length <= data.size(); ++length) {
            const std::vector<std::uint8_t> part(data.begin(), data.begin() + std::ptrdiff_t(length));
            EXPECT_EQ(crc16(seed, part.data(), part.size()), crc16BitByBit(seed, part))
                << "seed " << seed << ", " << length << " bytes";
        }
}

} // namespace
} // namespace cadhost::engine::dwg
