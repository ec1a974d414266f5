#include "framed_section.h"

#include "bit_reader.h"
#include "checksums.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace cadhost::engine::dwg {

const std::uint8_t kHeaderSentinel[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                          0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const std::uint8_t kClassesSentinel[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                           0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

namespace {

// The frame with the data starting at `start`, when its size and checksum fit.
bool fits(const std::vector<std::uint8_t>& bytes, std::size_t start, std::uint64_t size)
{
    if (bytes.size() < start || size > bytes.size() - start || bytes.size() - start - size < 2)
        return false;
    std::uint16_t stored = static_cast<std::uint16_t>(bytes[start + size] | (bytes[start + size + 1] << 8));
    return crc16(0xC0C1, bytes.data() + 16, start - 16 + size) == stored;
}

} // namespace

FramedSection openFramedSection(const std::vector<std::uint8_t>& bytes, const std::uint8_t* sentinel,
                                Release release, std::uint8_t maintenance, const char* name)
{
    const std::string what = std::string("the ") + name + " section";
    if (bytes.size() < 20 || std::memcmp(bytes.data(), sentinel, 16) != 0)
        throw DecodeError(what + " does not start with its sentinel");
    const std::uint8_t* p = bytes.data() + 16;
    std::uint64_t size = p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    // From 2010 on a second size word may follow; the maintenance release
    // that says so is not always stored, so the checksum decides.
    bool wide = release >= Release::R2013 || (release == Release::R2010 && maintenance > 3);
    std::size_t first = wide ? 24 : 20;
    if (fits(bytes, first, size))
        return {first, static_cast<std::size_t>(size)};
    if (release >= Release::R2010 && fits(bytes, wide ? 20 : 24, size))
        return {wide ? std::size_t(20) : std::size_t(24), static_cast<std::size_t>(size)};
    if (bytes.size() < first || size > bytes.size() - first)
        throw DecodeError(what + " declares " + std::to_string(size) + " bytes but holds " +
                          std::to_string(bytes.size() - std::min(bytes.size(), first)));
    throw DecodeError(what + " has a wrong checksum");
}

} // namespace cadhost::engine::dwg
