#include "r2007_decompress.h"

#include "bit_reader.h"

#include <array>
#include <string>

namespace cadhost::engine::dwg {

namespace {

// How a literal run of 1 to 32 bytes is laid out: the output is made of
// pieces, each `count` bytes taken from `offset` in the input and itself laid
// out by the rule for `count`. Runs longer than 32 bytes go in 32-byte steps.
struct Piece {
    std::uint8_t count;
    std::uint8_t offset;
};

constexpr Piece kPieces[33][5] = {
    {},
    {{1, 0}},
    {{1, 1}, {1, 0}},
    {{1, 2}, {1, 1}, {1, 0}},
    {{1, 0}, {1, 1}, {1, 2}, {1, 3}},
    {{1, 4}, {4, 0}},
    {{1, 5}, {4, 1}, {1, 0}},
    {{2, 5}, {4, 1}, {1, 0}},
    {{4, 0}, {4, 4}},
    {{1, 8}, {8, 0}},
    {{1, 9}, {8, 1}, {1, 0}},
    {{2, 9}, {8, 1}, {1, 0}},
    {{4, 8}, {8, 0}},
    {{1, 12}, {4, 8}, {8, 0}},
    {{1, 13}, {4, 9}, {8, 1}, {1, 0}},
    {{2, 13}, {4, 9}, {8, 1}, {1, 0}},
    {{8, 8}, {8, 0}},
    {{8, 9}, {1, 8}, {8, 0}},
    {{1, 17}, {16, 1}, {1, 0}},
    {{3, 16}, {16, 0}},
    {{4, 16}, {16, 0}},
    {{1, 20}, {4, 16}, {16, 0}},
    {{2, 20}, {4, 16}, {16, 0}},
    {{3, 20}, {4, 16}, {16, 0}},
    {{8, 16}, {16, 0}},
    {{8, 17}, {1, 16}, {16, 0}},
    {{1, 25}, {8, 17}, {1, 16}, {16, 0}},
    {{2, 25}, {8, 17}, {1, 16}, {16, 0}},
    {{4, 24}, {8, 16}, {16, 0}},
    {{1, 28}, {4, 24}, {8, 16}, {16, 0}},
    {{2, 28}, {4, 24}, {8, 16}, {16, 0}},
    {{1, 30}, {4, 26}, {8, 18}, {16, 2}, {2, 0}},
    {{16, 16}, {16, 0}},
};

using Layout = std::array<std::array<std::uint8_t, 32>, 33>;

constexpr void layOut(int count, int base, std::array<std::uint8_t, 32>& order, int& at)
{
    if (count == 1) {
        order[at++] = static_cast<std::uint8_t>(base);
        return;
    }
    for (const Piece& p : kPieces[count]) {
        if (p.count == 0)
            break;
        layOut(p.count, base + p.offset, order, at);
    }
}

// For each run length, the input index of every output byte.
constexpr Layout makeLayout()
{
    Layout layout{};
    for (int n = 1; n <= 32; ++n) {
        int at = 0;
        layOut(n, 0, layout[n], at);
    }
    return layout;
}

constexpr Layout kLayout = makeLayout();

class Expander {
public:
    Expander(const std::uint8_t* src, std::size_t srcSize, std::size_t expectedSize)
        : m_src(src), m_size(srcSize), m_out(expectedSize, 0)
    {
    }

    std::vector<std::uint8_t> run()
    {
        if (m_size == 0)
            return std::move(m_out);
        std::uint64_t literal = 0;
        // A stream that opens with a short literal run says so in its
        // first byte and gives the run's length in its fourth.
        if ((m_src[0] >> 4) == 2) {
            need(4);
            literal = m_src[3] & 7;
            m_pos = 4;
        } else {
            literal = literalLength(byte());
        }
        for (;;) {
            copyLiteral(literal);
            if (m_pos >= m_size)
                break;
            std::uint8_t op = byte();
            std::uint32_t offset = 0;
            std::uint32_t length = 0;
            instruction(op, offset, length);
            for (;;) {
                copyBack(offset, length);
                literal = op & 7;
                if (literal != 0 || m_pos >= m_size)
                    break;
                op = byte();
                if ((op >> 4) == 0) {
                    literal = literalLength(op);
                    break;
                }
                if ((op >> 4) == 15)
                    op &= 15;
                instruction(op, offset, length);
            }
        }
        return std::move(m_out);
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        throw DecodeError("compressed data " + what + " (input byte " + std::to_string(m_pos) + ", output byte " +
                          std::to_string(m_written) + ")");
    }

    void need(std::size_t n) const
    {
        if (n > m_size - m_pos)
            fail("ends early");
    }

    std::uint8_t byte()
    {
        need(1);
        return m_src[m_pos++];
    }

    std::uint64_t literalLength(std::uint8_t op)
    {
        std::uint64_t length = op + 8u;
        if (length != 0x17)
            return length;
        std::uint32_t n = byte();
        length += n;
        if (n == 0xFF) {
            do {
                need(2);
                n = m_src[m_pos] | (std::uint32_t(m_src[m_pos + 1]) << 8);
                m_pos += 2;
                length += n;
            } while (n == 0xFFFF);
        }
        return length;
    }

    // Reads the operands of a copy code; op becomes the byte whose low
    // three bits give the literal run that follows the copy.
    void instruction(std::uint8_t& op, std::uint32_t& offset, std::uint32_t& length)
    {
        switch (op >> 4) {
        case 0:
            length = (op & 0x0F) + 0x13;
            offset = byte();
            op = byte();
            length += (op >> 3) & 0x10;
            offset += ((op & 0x78) << 5) + 1;
            break;
        case 1:
            length = (op & 0x0F) + 3;
            offset = byte();
            op = byte();
            offset += ((op & 0xF8) << 5) + 1;
            break;
        case 2:
            offset = byte();
            offset |= std::uint32_t(byte()) << 8;
            length = op & 7;
            if ((op & 8) == 0) {
                op = byte();
                length += op & 0xF8;
            } else {
                ++offset;
                length += std::uint32_t(byte()) << 3;
                op = byte();
                length += ((op & 0xF8) << 8) + 0x100;
            }
            break;
        default:
            length = op >> 4;
            offset = op & 0x0F;
            op = byte();
            offset += ((op & 0xF8) << 1) + 1;
            break;
        }
    }

    void copyLiteral(std::uint64_t length)
    {
        if (length > m_size - m_pos)
            fail("has a literal run of " + std::to_string(length) + " bytes past its end");
        if (length > m_out.size() - m_written)
            fail("expands past its declared size of " + std::to_string(m_out.size()) + " bytes");
        const std::uint8_t* in = m_src + m_pos;
        std::uint8_t* out = m_out.data() + m_written;
        m_pos += length;
        m_written += length;
        for (; length >= 32; length -= 32, in += 32, out += 32)
            for (int i = 0; i < 32; ++i)
                out[i] = in[kLayout[32][i]];
        for (std::uint64_t i = 0; i < length; ++i)
            out[i] = in[kLayout[length][i]];
    }

    void copyBack(std::uint32_t offset, std::uint32_t length)
    {
        if (offset == 0 || offset > m_written)
            fail("refers " + std::to_string(offset) + " bytes back, before its start");
        if (length > m_out.size() - m_written)
            fail("expands past its declared size of " + std::to_string(m_out.size()) + " bytes");
        std::uint8_t* out = m_out.data();
        for (std::uint32_t i = 0; i < length; ++i, ++m_written)
            out[m_written] = out[m_written - offset];
    }

    const std::uint8_t* m_src;
    std::size_t m_size;
    std::size_t m_pos = 0;
    std::vector<std::uint8_t> m_out;
    std::size_t m_written = 0;
};

} // namespace

std::vector<std::uint8_t> decompress2007(const std::uint8_t* src, std::size_t srcSize, std::size_t expectedSize)
{
    return Expander(src, srcSize, expectedSize).run();
}

} // namespace cadhost::engine::dwg
