#pragma once
// Test data for bit-packed readers, written as text of 0s and 1s.

#include <cstdint>
#include <string>
#include <vector>

namespace cadhost::engine::dwg::testing {

// Bytes from a text of 0s and 1s (anything else is ignored), the last byte
// padded with zero bits.
inline std::vector<std::uint8_t> bits(const std::string& text)
{
    std::vector<std::uint8_t> out;
    int n = 0;
    for (char c : text) {
        if (c != '0' && c != '1')
            continue;
        if (n % 8 == 0)
            out.push_back(0);
        if (c == '1')
            out.back() |= std::uint8_t(0x80 >> (n % 8));
        ++n;
    }
    return out;
}

} // namespace cadhost::engine::dwg::testing
