// The container of release 2007: a Reed-Solomon coded file header, a page
// map and a section map, and named sections made of coded, compressed pages.

#include "bit_reader.h"
#include "container.h"
#include "r2007_file_header.h"
#include "r2007_pages.h"

namespace cadhost::engine::dwg {

Container readContainerR2007(const std::uint8_t* data, std::size_t size, Release release)
{
    FileBytes file{data, size};
    const std::uint8_t* fixed = file.at(0, 0x80, "the file's version data");
    Container c = startContainer(fixed, release);

    R2007FileHeader header = readR2007FileHeader(file);
    const auto pages = parseR2007PageMap(readR2007SystemPage(file, header.pageMap, "the page map"), file);
    auto mapAt = pages.find(header.sectionMapId);
    if (mapAt == pages.end())
        throw DecodeError("the page map does not list the section map (page " + std::to_string(header.sectionMapId) +
                          ")");
    header.sectionMap.address = mapAt->second.address;
    const std::vector<R2007Section> sections =
        parseR2007SectionMap(readR2007SystemPage(file, header.sectionMap, "the section map"));

    auto take = [&](const char* name) {
        for (const R2007Section& s : sections)
            if (s.name == name)
                return readR2007Section(file, pages, s);
        throw DecodeError(std::string("the drawing has no ") + name + " section");
    };
    c.header = take("AcDb:Header");
    c.classes = take("AcDb:Classes");
    c.handles = take("AcDb:Handles");
    c.objects = take("AcDb:AcDbObjects");
    return c;
}

} // namespace cadhost::engine::dwg
