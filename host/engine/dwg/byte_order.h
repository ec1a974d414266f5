#pragma once
// Little-endian numbers at byte offsets, and handles and offsets as text for
// error messages.

#include <cstdint>
#include <string>

namespace cadhost::engine::dwg {

inline std::uint32_t readLe32(const std::uint8_t* p)
{
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

inline std::uint64_t readLe64(const std::uint8_t* p)
{
    return readLe32(p) | (std::uint64_t(readLe32(p + 4)) << 32);
}

// Upper-case hexadecimal without leading zeros, as handles are shown.
inline std::string hexDigits(std::uint64_t v)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[v & 15]);
        v >>= 4;
    } while (v);
    return s;
}

} // namespace cadhost::engine::dwg
