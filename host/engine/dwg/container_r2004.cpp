// The container of the 2004 family (2004, 2010, 2013, 2018): a scrambled
// file header, a page map and a section map; each section is a run of
// compressed, masked pages.

#include "bit_reader.h"
#include "byte_order.h"
#include "checksums.h"
#include "container.h"
#include "decompress_2004.h"

#include <cstring>
#include <map>
#include <string>

namespace cadhost::engine::dwg {

namespace {

constexpr std::uint32_t kPageMapType = 0x41630E3B;
constexpr std::uint32_t kSectionMapType = 0x4163003B;
constexpr std::uint32_t kDataPageType = 0x4163043B;
constexpr std::size_t kMaxPageSize = 0x100000;
// No section of a real drawing comes near this; a larger claim is a damaged file.
constexpr std::uint64_t kMaxSectionSize = std::uint64_t(512) * 1024 * 1024;

struct File {
    const std::uint8_t* data;
    std::size_t size;

    const std::uint8_t* at(std::uint64_t offset, std::uint64_t length, const std::string& what) const
    {
        if (offset > size || length > size - offset)
            throw DecodeError(what + " at offset 0x" + hexDigits(offset) + " (" + std::to_string(length) +
                              " bytes) lies outside the file of " + std::to_string(size) + " bytes");
        return data + offset;
    }
};

// A page of the page map or section map: a plain 20-byte header, then data.
std::vector<std::uint8_t> readSystemPage(const File& file, std::uint64_t offset, std::uint32_t type,
                                         const std::string& what)
{
    const std::uint8_t* head = file.at(offset, 20, what);
    if (readLe32(head) != type)
        throw DecodeError(what + " at offset 0x" + hexDigits(offset) + " has a wrong page signature 0x" +
                          hexDigits(readLe32(head)));
    std::uint32_t expanded = readLe32(head + 4);
    std::uint32_t stored = readLe32(head + 8);
    std::uint32_t compression = readLe32(head + 12);
    if (expanded > kMaxPageSize * 16)
        throw DecodeError(what + " at offset 0x" + hexDigits(offset) + " declares an implausible size of " +
                          std::to_string(expanded) + " bytes");
    const std::uint8_t* body = file.at(offset + 20, stored, what);
    if (compression == 2)
        return decompress2004(body, stored, expanded);
    return std::vector<std::uint8_t>(body, body + stored);
}

struct SectionPage {
    std::uint32_t number;
    std::uint32_t dataSize;
    std::uint64_t start;
};

struct SectionInfo {
    std::uint64_t size = 0;
    std::uint32_t maxPageSize = 0;
    std::uint32_t compressed = 0;
    std::uint32_t encrypted = 0;
    std::vector<SectionPage> pages;
};

std::vector<std::uint8_t> readSection(const File& file, const std::map<std::int32_t, std::uint64_t>& pageAddress,
                                      const std::string& name, const SectionInfo& info)
{
    if (info.encrypted == 1)
        throw DecodeError("the section " + name + " is encrypted; protected drawings cannot be read");
    if (info.maxPageSize == 0 || info.maxPageSize > kMaxPageSize)
        throw DecodeError("the section " + name + " declares a page size of " + std::to_string(info.maxPageSize) +
                          " bytes");
    // Pages expand to at most maxPageSize each; the declared size, which may
    // end inside the last page, cuts the result.
    std::uint64_t total = std::uint64_t(info.pages.size()) * info.maxPageSize;
    if (total > kMaxSectionSize)
        throw DecodeError("the section " + name + " claims " + std::to_string(info.pages.size()) +
                          " pages, more than a drawing holds");
    std::vector<std::uint8_t> out(total, 0);
    for (const SectionPage& page : info.pages) {
        auto found = pageAddress.find(static_cast<std::int32_t>(page.number));
        if (found == pageAddress.end())
            throw DecodeError("the section " + name + " uses page " + std::to_string(page.number) +
                              ", which the page map does not list");
        std::uint64_t address = found->second;
        std::string what = "page " + std::to_string(page.number) + " of section " + name;
        const std::uint8_t* raw = file.at(address, 32, what);
        std::uint32_t mask = 0x4164536B ^ static_cast<std::uint32_t>(address);
        std::uint32_t head[8];
        for (int i = 0; i < 8; ++i)
            head[i] = readLe32(raw + 4 * i) ^ mask;
        if (head[0] != kDataPageType)
            throw DecodeError(what + " at offset 0x" + hexDigits(address) + " has a wrong page signature");
        std::uint32_t stored = head[2];
        std::uint32_t expanded = info.maxPageSize;
        if (page.start > total || expanded > total - page.start)
            throw DecodeError(what + " would be placed at " + std::to_string(page.start) +
                              ", outside the section of " + std::to_string(total) + " bytes");
        const std::uint8_t* body = file.at(address + 32, stored, what);
        if (info.compressed == 2) {
            std::vector<std::uint8_t> plain = decompress2004(body, stored, expanded);
            std::memcpy(out.data() + page.start, plain.data(), plain.size());
        } else {
            std::size_t n = stored < expanded ? stored : expanded;
            std::memcpy(out.data() + page.start, body, n);
        }
    }
    if (info.size < out.size())
        out.resize(info.size);
    return out;
}

} // namespace

Container readContainerR2004(const std::uint8_t* data, std::size_t size, Release release)
{
    File file{data, size};
    const std::uint8_t* fixed = file.at(0, 0x100, "the file header");
    Container c = startContainer(fixed, release);

    std::uint8_t header[0x6C];
    std::uint32_t seed = 1;
    for (int i = 0; i < 0x6C; ++i) {
        seed = seed * 0x343FD + 0x269EC3;
        header[i] = fixed[0x80 + i] ^ static_cast<std::uint8_t>(seed >> 16);
    }
    if (std::memcmp(header, "AcFssFcAJMB", 11) != 0)
        throw DecodeError("the file header is damaged: its signature does not decode");
    std::uint32_t storedCrc = readLe32(header + 0x68);
    std::memset(header + 0x68, 0, 4);
    if (crc32(header, 0x6C) != storedCrc)
        throw DecodeError("the file header checksum is wrong");

    std::uint32_t sectionMapId = readLe32(header + 0x5C);
    std::uint64_t pageMapAddress = readLe64(header + 0x54) + 0x100;

    std::vector<std::uint8_t> pageMap = readSystemPage(file, pageMapAddress, kPageMapType, "the page map");
    std::map<std::int32_t, std::uint64_t> pageAddress;
    std::uint64_t address = 0x100;
    for (std::size_t at = 0; at + 8 <= pageMap.size();) {
        auto number = static_cast<std::int32_t>(readLe32(pageMap.data() + at));
        std::uint32_t pageSize = readLe32(pageMap.data() + at + 4);
        at += 8;
        if (number < 0)
            at += 16; // gap: parent, left, right, zero
        else
            pageAddress[number] = address;
        address += pageSize;
    }

    auto mapAt = pageAddress.find(static_cast<std::int32_t>(sectionMapId));
    if (mapAt == pageAddress.end())
        throw DecodeError("the page map does not list the section map (page " + std::to_string(sectionMapId) + ")");
    std::vector<std::uint8_t> sectionMap = readSystemPage(file, mapAt->second, kSectionMapType, "the section map");
    if (sectionMap.size() < 20)
        throw DecodeError("the section map is cut short");
    std::uint32_t descriptions = readLe32(sectionMap.data());
    std::size_t at = 20;
    std::map<std::string, SectionInfo> sections;
    for (std::uint32_t d = 0; d < descriptions; ++d) {
        if (at + 96 > sectionMap.size())
            throw DecodeError("the section map is cut short in description " + std::to_string(d));
        const std::uint8_t* p = sectionMap.data() + at;
        SectionInfo info;
        info.size = readLe64(p);
        std::uint32_t pageCount = readLe32(p + 8);
        info.maxPageSize = readLe32(p + 12);
        info.compressed = readLe32(p + 20);
        info.encrypted = readLe32(p + 28);
        std::string name(reinterpret_cast<const char*>(p + 32), strnlen(reinterpret_cast<const char*>(p + 32), 64));
        at += 96;
        if (pageCount > (sectionMap.size() - at) / 16)
            throw DecodeError("the section map lists " + std::to_string(pageCount) + " pages for section " + name +
                              ", more than it holds");
        for (std::uint32_t i = 0; i < pageCount; ++i) {
            const std::uint8_t* q = sectionMap.data() + at;
            info.pages.push_back({readLe32(q), readLe32(q + 4), readLe64(q + 8)});
            at += 16;
        }
        sections[name] = std::move(info);
    }

    auto take = [&](const char* name, bool required) {
        auto found = sections.find(name);
        if (found == sections.end()) {
            if (required)
                throw DecodeError(std::string("the drawing has no ") + name + " section");
            return std::vector<std::uint8_t>();
        }
        return readSection(file, pageAddress, name, found->second);
    };
    c.header = take("AcDb:Header", true);
    c.classes = take("AcDb:Classes", true);
    c.handles = take("AcDb:Handles", true);
    c.objects = take("AcDb:AcDbObjects", true);
    return c;
}

} // namespace cadhost::engine::dwg
