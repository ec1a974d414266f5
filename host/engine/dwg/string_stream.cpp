#include "string_stream.h"

#include <string>

namespace cadhost::engine::dwg {

BitReader stringStreamOf(const BitReader& data, std::size_t endBit, std::size_t* stringStart)
{
    BitReader r = data;
    r.setEndBit(endBit);
    if (endBit < 1)
        throw DecodeError("data of no length cannot hold a string stream");
    r.seek(endBit - 1);
    bool present = r.readBit();
    if (!present) {
        if (stringStart)
            *stringStart = endBit - 1;
        r.seek(endBit - 1);
        r.setEndBit(endBit - 1);
        return r;
    }
    if (endBit < 17)
        throw DecodeError("the string stream's size lies before the data at bit " + std::to_string(endBit));
    std::size_t at = endBit - 1 - 16;
    r.seek(at);
    std::size_t size = static_cast<std::uint16_t>(r.readRS());
    if (size & 0x8000) {
        if (at < 16)
            throw DecodeError("the string stream's size lies before the data at bit " + std::to_string(at));
        at -= 16;
        r.seek(at);
        std::size_t high = static_cast<std::uint16_t>(r.readRS());
        size = (size & 0x7FFF) | (high << 15);
    }
    if (size > at)
        throw DecodeError("the string stream of " + std::to_string(size) + " bits does not fit before bit " +
                          std::to_string(at));
    std::size_t start = at - size;
    if (stringStart)
        *stringStart = start;
    r.seek(start);
    r.setEndBit(at);
    return r;
}

} // namespace cadhost::engine::dwg
