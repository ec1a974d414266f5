#include "dwg_file.h"

#include "byte_order.h"
#include "header_variables.h"
#include "object_map.h"

#include <cstring>
#include <unordered_set>

namespace cadhost::engine::dwg {

namespace {

constexpr std::uint8_t kPreviewSentinel[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                               0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};

} // namespace

std::vector<std::uint8_t> readPreview(std::string_view bytes, std::uint32_t address)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t size = bytes.size();
    if (address == 0 || address > size || size - address < 21 ||
        std::memcmp(data + address, kPreviewSentinel, 16) != 0)
        return {};
    std::size_t at = address + 20;
    unsigned entries = data[at++];
    std::vector<std::uint8_t> best;
    for (unsigned i = 0; i < entries; ++i) {
        if (size - at < 9)
            return {};
        std::uint8_t code = data[at];
        std::uint32_t start = readLe32(data + at + 1);
        std::uint32_t length = readLe32(data + at + 5);
        at += 9;
        if (start > size || length > size - start)
            continue;
        // 2 is a device-independent bitmap, 6 a PNG image; 3 (a metafile) is not kept.
        if ((code == 2 || code == 6) && length > 0)
            best.assign(data + start, data + start + length);
    }
    return best;
}

DwgFile decodeDwgFile(std::string_view bytes)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    Container container = readContainer(data, bytes.size());
    DwgFile file;
    file.release = container.release;
    file.codepage = container.codepage;
    file.header = readHeaderVariables(container);
    file.classes = readClasses(container);
    std::vector<ObjectLocation> map = readObjectMap(container.handles, container.objects.size());
    ObjectDecoder decoder(container, file.classes);
    file.objects.reserve(map.size());
    std::unordered_set<std::uint64_t> seen;
    seen.reserve(map.size());
    for (const ObjectLocation& location : map) {
        // A handle listed twice would make two objects of one: the map is damaged.
        if (!seen.insert(location.handle).second)
            throw DecodeError("the object map lists handle " + std::to_string(location.handle) + " twice");
        file.objects.push_back(decoder.decode(location.handle, location.offset));
    }
    file.preview = readPreview(bytes, container.previewAddress);
    return file;
}

} // namespace cadhost::engine::dwg
