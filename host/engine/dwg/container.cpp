#include "container.h"

#include "bit_reader.h"
#include "byte_order.h"

#include <string>
#include <string_view>

namespace cadhost::engine::dwg {

Container startContainer(const std::uint8_t* fixed, Release release)
{
    Container c;
    c.release = release;
    c.maintenance = fixed[0x0B];
    c.previewAddress = readLe32(fixed + 0x0D);
    c.codepage = fixed[0x13] | (fixed[0x14] << 8);
    return c;
}

Container readContainer(const std::uint8_t* data, std::size_t size)
{
    if (size < 6)
        throw DecodeError("the file is too short to be a drawing (" + std::to_string(size) + " bytes)");
    std::string_view version(reinterpret_cast<const char*>(data), 6);
    auto release = releaseFromVersion(version);
    if (!release) {
        std::string shown;
        for (char c : version)
            shown += (c >= 0x20 && c < 0x7F) ? c : '?';
        throw DecodeError("unsupported drawing format version \"" + shown + "\"");
    }
    switch (*release) {
    case Release::R13:
    case Release::R14:
    case Release::R2000:
        return readContainerR13(data, size, *release);
    case Release::R2007:
        return readContainerR2007(data, size, *release);
    default:
        return readContainerR2004(data, size, *release);
    }
}

} // namespace cadhost::engine::dwg
