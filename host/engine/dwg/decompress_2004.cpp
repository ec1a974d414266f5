#include "decompress_2004.h"

#include "bit_reader.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace cadhost::engine::dwg {

namespace {

class Expander {
public:
    Expander(const std::uint8_t* src, std::size_t size, std::size_t expected)
        : m_src(src), m_size(size), m_out(expected, 0)
    {
    }

    std::vector<std::uint8_t> run()
    {
        std::uint8_t op = next();
        if ((op & 0xF0) == 0) {
            copyLiterals(literalLength(op));
            op = next();
        }
        while (op != 0x11) {
            std::size_t length = 0;
            std::size_t offset = 0;
            unsigned literals = 0;
            if (op >= 0x40) {
                length = (op >> 4) - 1;
                std::uint8_t op2 = next();
                offset = (std::size_t(op2) << 2) | ((op & 0x0C) >> 2);
                literals = op & 0x03;
            } else if (op >= 0x21) {
                length = op - 0x1E;
                offset = twoByteOffset(literals);
            } else if (op == 0x20) {
                length = longLength() + 0x21;
                offset = twoByteOffset(literals);
            } else if (op >= 0x12) {
                length = (op & 0x0F) + 2;
                offset = twoByteOffset(literals) + 0x3FFF;
            } else if (op == 0x10) {
                length = longLength() + 9;
                offset = twoByteOffset(literals) + 0x3FFF;
            } else {
                throw DecodeError("compressed data has an unexpected code " + std::to_string(op) +
                                  " at byte " + std::to_string(m_pos - 1));
            }
            copyBack(offset + 1, length);
            if (literals == 0) {
                op = next();
                if ((op & 0xF0) == 0) {
                    copyLiterals(literalLength(op));
                    op = next();
                }
            } else {
                copyLiterals(literals);
                op = next();
            }
        }
        return std::move(m_out); // what was not written stays zero
    }

private:
    std::uint8_t next()
    {
        if (m_pos >= m_size)
            throw DecodeError("compressed data ends early at byte " + std::to_string(m_pos));
        return m_src[m_pos++];
    }

    std::size_t literalLength(std::uint8_t op)
    {
        if (op != 0)
            return std::size_t(op) + 3;
        std::size_t length = 0x0F;
        std::uint8_t b = next();
        while (b == 0) {
            length += 0xFF;
            b = next();
        }
        return length + b + 3;
    }

    std::size_t longLength()
    {
        std::size_t length = 0;
        std::uint8_t b = next();
        while (b == 0) {
            length += 0xFF;
            b = next();
        }
        return length + b;
    }

    std::size_t twoByteOffset(unsigned& literals)
    {
        std::uint8_t first = next();
        std::uint8_t second = next();
        literals = first & 0x03;
        return (first >> 2) | (std::size_t(second) << 6);
    }

    void copyLiterals(std::size_t count)
    {
        if (count > m_size - m_pos)
            throw DecodeError("compressed data ends early at byte " + std::to_string(m_pos));
        grow(count);
        std::memcpy(m_out.data() + m_written, m_src + m_pos, count);
        m_written += count;
        m_pos += count;
    }

    // Copies count bytes from distance back. When the distance is shorter
    // than the count, the bytes between repeat: each step copies all that
    // lies between the start and the end so far, twice as much as the last.
    void copyBack(std::size_t distance, std::size_t count)
    {
        if (distance > m_written)
            throw DecodeError("compressed data refers before its start at byte " + std::to_string(m_pos));
        grow(count);
        std::uint8_t* to = m_out.data() + m_written;
        const std::uint8_t* from = to - distance;
        m_written += count;
        while (count > 0) {
            const std::size_t step = std::min(count, std::size_t(to - from));
            std::memcpy(to, from, step);
            to += step;
            count -= step;
        }
    }

    void grow(std::size_t count)
    {
        if (count > m_out.size() - m_written)
            throw DecodeError("compressed data expands past its declared size of " + std::to_string(m_out.size()) +
                              " bytes at byte " + std::to_string(m_pos));
    }

    const std::uint8_t* m_src;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::vector<std::uint8_t> m_out; // the declared size; m_written of it filled
    std::size_t m_written = 0;
};

} // namespace

std::vector<std::uint8_t> decompress2004(const std::uint8_t* src, std::size_t srcSize, std::size_t expectedSize)
{
    return Expander(src, srcSize, expectedSize).run();
}

} // namespace cadhost::engine::dwg
