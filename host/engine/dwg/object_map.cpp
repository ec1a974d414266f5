#include "object_map.h"

#include "bit_reader.h"
#include "checksums.h"

#include <string>

namespace cadhost::engine::dwg {

std::vector<ObjectLocation> readObjectMap(const std::vector<std::uint8_t>& map, std::size_t objectDataSize)
{
    std::vector<ObjectLocation> out;
    std::size_t pos = 0;
    for (;;) {
        if (pos + 2 > map.size())
            throw DecodeError("the object map ends without its closing page at byte " + std::to_string(pos));
        std::size_t pageSize = (std::size_t(map[pos]) << 8) | map[pos + 1];
        if (pageSize <= 2)
            break;
        if (pageSize + 2 > map.size() - pos)
            throw DecodeError("the object map page at byte " + std::to_string(pos) + " runs past the map (" +
                              std::to_string(pageSize) + " bytes)");
        std::uint16_t stored = static_cast<std::uint16_t>((map[pos + pageSize] << 8) | map[pos + pageSize + 1]);
        std::uint16_t computed = crc16(0xC0C1, map.data() + pos, pageSize);
        if (stored != computed)
            throw DecodeError("the object map page at byte " + std::to_string(pos) + " has a wrong checksum");
        BitReader r(map.data() + pos, pageSize, Release::R2000);
        r.seek(16);
        std::uint64_t handle = 0;
        std::int64_t offset = 0;
        while (r.remaining() >= 16) {
            handle += r.readMC();
            offset += r.readSignedMC();
            if (offset < 0 || std::uint64_t(offset) >= objectDataSize)
                throw DecodeError("the object map places handle " + std::to_string(handle) + " at offset " +
                                  std::to_string(offset) + ", outside the object data");
            out.push_back({handle, std::uint64_t(offset)});
        }
        pos += pageSize + 2;
    }
    return out;
}

} // namespace cadhost::engine::dwg
