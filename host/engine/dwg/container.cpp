#include "container.h"

#include "bit_reader.h"
#include "byte_order.h"

#include <algorithm>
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

namespace {

// Says when a version the reader does not know belongs to an older or newer
// release than it reads, so that the user knows what to do with the file.
std::string releaseHint(std::string_view version)
{
    std::string_view which;
    if (version.substr(0, 4) == "AC1." || version.substr(0, 4) == "AC2.") {
        which = "a release before R13";
    } else if (version.substr(0, 2) == "AC" &&
               std::all_of(version.begin() + 2, version.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        const int number = std::stoi(std::string(version.substr(2)));
        if (number < 1012)
            which = "a release before R13";
        else if (number > 1032)
            which = "a release newer than 2018";
    }
    if (which.empty())
        return {};
    return " (" + std::string(which) + "; save it as DXF, or in a release from R13 to 2018)";
}

} // namespace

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
        throw DecodeError("unsupported drawing format version \"" + shown + "\"" + releaseHint(version));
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
