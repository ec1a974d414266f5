#pragma once
// The error-correcting code that guards the pages of the 2007 format:
// Reed-Solomon code words of 255 bytes over GF(256), each k data bytes
// followed by 255 - k parity bytes, several words interleaved byte by byte
// (byte i of word j at i * words + j).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cadhost::engine::dwg {

struct ReedSolomonCode {
    int dataBytes;            // k
    unsigned fieldPolynomial; // the primitive polynomial of the field, with its x^8 term
};

// The file header, page map and section map.
inline constexpr ReedSolomonCode kSystemPageCode{239, 0x169};
// The pages of data sections.
inline constexpr ReedSolomonCode kDataPageCode{251, 0x11D};

// Decodes `words` interleaved code words (255 * words bytes at `in`), corrects every
// word with no more damaged bytes than half its parity, and returns the data
// bytes of all words in order. Adds the count of corrected bytes to
// *corrected when given. A word beyond repair throws DecodeError naming it.
std::vector<std::uint8_t> decodeReedSolomon(const std::uint8_t* in, std::size_t words, const ReedSolomonCode& code,
                                            std::size_t* corrected = nullptr);

} // namespace cadhost::engine::dwg
