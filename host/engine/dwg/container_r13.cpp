// The container of releases R13 to 2000: a file header with a table of
// section locators, the sections stored uncompressed in the file.

#include "bit_reader.h"
#include "checksums.h"
#include "byte_order.h"
#include "container.h"

#include <string>

namespace cadhost::engine::dwg {

namespace {

std::uint16_t headerCrcMask(unsigned records)
{
    switch (records) {
    case 3: return 0xA598;
    case 4: return 0x8101;
    case 5: return 0x3CC4;
    case 6: return 0x8461;
    default: return 0;
    }
}

std::vector<std::uint8_t> slice(const std::uint8_t* data, std::size_t size, std::uint32_t offset,
                                std::uint32_t length, const char* what)
{
    if (offset > size || length > size - offset)
        throw DecodeError(std::string("the ") + what + " section at offset " + std::to_string(offset) + " of " +
                          std::to_string(length) + " bytes lies outside the file (" + std::to_string(size) +
                          " bytes)");
    return std::vector<std::uint8_t>(data + offset, data + offset + length);
}

} // namespace

Container readContainerR13(const std::uint8_t* data, std::size_t size, Release release)
{
    constexpr std::size_t kLocatorStart = 0x19;
    if (size < kLocatorStart)
        throw DecodeError("the file header is cut short (" + std::to_string(size) + " bytes)");
    Container c = startContainer(data, release);
    std::uint32_t records = readLe32(data + 0x15);
    if (records > 16)
        throw DecodeError("the file header lists " + std::to_string(records) + " sections, more than the format has");
    std::size_t crcAt = kLocatorStart + records * 9;
    if (size < crcAt + 2)
        throw DecodeError("the file header is cut short (" + std::to_string(size) + " bytes)");
    std::uint16_t stored = data[crcAt] | (data[crcAt + 1] << 8);
    std::uint16_t computed = crc16(0, data, crcAt) ^ headerCrcMask(records);
    if (stored != computed)
        throw DecodeError("the file header checksum is wrong (stored " + std::to_string(stored) + ", computed " +
                          std::to_string(computed) + ")");

    bool haveHeader = false, haveClasses = false, haveHandles = false;
    for (std::uint32_t i = 0; i < records; ++i) {
        const std::uint8_t* rec = data + kLocatorStart + i * 9;
        std::uint32_t offset = readLe32(rec + 1);
        std::uint32_t length = readLe32(rec + 5);
        switch (rec[0]) {
        case 0:
            c.header = slice(data, size, offset, length, "header variables");
            haveHeader = true;
            break;
        case 1:
            c.classes = slice(data, size, offset, length, "classes");
            haveClasses = true;
            break;
        case 2:
            c.handles = slice(data, size, offset, length, "object map");
            haveHandles = true;
            break;
        default:
            break;
        }
    }
    if (!haveHeader || !haveClasses || !haveHandles)
        throw DecodeError("the file header does not locate the header, class and object map sections");
    // Object offsets in this layout count from the start of the file.
    c.objects.assign(data, data + size);
    return c;
}

} // namespace cadhost::engine::dwg
