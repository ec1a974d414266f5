#include "r2007_pages.h"

#include "bit_reader.h"
#include "r2007_decompress.h"
#include "r2007_reed_solomon.h"

#include <algorithm>
#include <cstring>

namespace cadhost::engine::dwg {

namespace {

constexpr std::uint64_t kPagesStart = 0x480;
// A map of 16 MB would describe a drawing of many gigabytes.
constexpr std::uint64_t kMaxSystemPageSize = 16 * 1024 * 1024;
constexpr std::uint64_t kMaxDataPageSize = 0x100000;
// No section of a real drawing comes near this; a larger claim is a damaged file.
constexpr std::uint64_t kMaxSectionSize = std::uint64_t(512) * 1024 * 1024;
constexpr std::uint64_t kSectionEntrySize = 8 * 8;
constexpr std::uint64_t kSectionPageEntrySize = 7 * 8;

std::uint64_t alignTo8(std::uint64_t n)
{
    return (n + 7) & ~std::uint64_t(7);
}

std::uint64_t wordsFor(std::uint64_t bytes, int dataBytes)
{
    return (bytes + std::uint64_t(dataBytes) - 1) / std::uint64_t(dataBytes);
}

std::vector<std::uint8_t> decodeWords(const FileBytes& file, std::uint64_t address, std::uint64_t words,
                                      const ReedSolomonCode& code, const std::string& what)
{
    if (words > file.size / 255 + 1)
        throw DecodeError(what + " claims " + std::to_string(words) + " code words, more than the file holds");
    const std::uint8_t* coded = file.at(address, words * 255, what);
    try {
        return decodeReedSolomon(coded, words, code);
    } catch (const DecodeError& e) {
        throw DecodeError(what + " at offset " + hexText(address) + " is damaged: " + e.what());
    }
}

// The stored bytes expanded into `size` bytes; stored data no shorter than
// its expansion is kept as it is.
std::vector<std::uint8_t> expand(const std::vector<std::uint8_t>& stored, std::uint64_t storedSize, std::uint64_t size,
                                 const std::string& what)
{
    if (storedSize >= size)
        return std::vector<std::uint8_t>(stored.begin(), stored.begin() + std::ptrdiff_t(size));
    try {
        return decompress2007(stored.data(), storedSize, size);
    } catch (const DecodeError& e) {
        throw DecodeError(what + ": " + e.what());
    }
}

} // namespace

std::vector<std::uint8_t> readR2007SystemPage(const FileBytes& file, const R2007SystemPage& page,
                                              const std::string& what)
{
    if (page.size > kMaxSystemPageSize || page.compressedSize > kMaxSystemPageSize)
        throw DecodeError(what + " declares an implausible size of " + std::to_string(page.size) + " bytes (" +
                          std::to_string(page.compressedSize) + " stored)");
    if (page.compressedSize > page.size)
        throw DecodeError(what + " declares more stored bytes (" + std::to_string(page.compressedSize) +
                          ") than it expands to (" + std::to_string(page.size) + ")");
    if (page.repeatCount == 0 || page.repeatCount > file.size)
        throw DecodeError(what + " declares an implausible repeat count of " + std::to_string(page.repeatCount));
    // The stored data, padded to 8 bytes, is repeated to fill the code words;
    // the first copy is the one read.
    const std::uint64_t words = wordsFor(alignTo8(page.compressedSize) * page.repeatCount, kSystemPageCode.dataBytes);
    std::vector<std::uint8_t> stored = decodeWords(file, page.address, words, kSystemPageCode, what);
    return expand(stored, page.compressedSize, page.size, what);
}

std::map<std::uint64_t, R2007PageLocation> parseR2007PageMap(const std::vector<std::uint8_t>& map,
                                                             const FileBytes& file)
{
    std::map<std::uint64_t, R2007PageLocation> pages;
    std::uint64_t address = kPagesStart;
    for (std::size_t at = 0; at + 16 <= map.size(); at += 16) {
        const std::uint64_t size = readLe64(map.data() + at);
        const auto id = static_cast<std::int64_t>(readLe64(map.data() + at + 8));
        if (size > file.size)
            throw DecodeError("the page map gives page " + std::to_string(id) + " a size of " + std::to_string(size) +
                              " bytes, more than the file holds");
        if (id > 0)
            pages[std::uint64_t(id)] = {address, size};
        address += size;
    }
    return pages;
}

std::vector<R2007Section> parseR2007SectionMap(const std::vector<std::uint8_t>& map)
{
    std::vector<R2007Section> sections;
    std::size_t at = 0;
    while (map.size() - at >= kSectionEntrySize) {
        const std::uint8_t* p = map.data() + at;
        R2007Section s;
        s.size = readLe64(p);
        s.pageSize = readLe64(p + 0x08);
        s.encryption = readLe64(p + 0x10);
        const std::uint64_t nameLength = readLe64(p + 0x20);
        s.encoding = readLe64(p + 0x30);
        const std::uint64_t pageCount = readLe64(p + 0x38);
        at += kSectionEntrySize;
        const std::string where = "the section map entry at byte " + std::to_string(at - kSectionEntrySize);
        // The name: two bytes a character, its length in bytes with the closing zero.
        if (nameLength > map.size() - at)
            throw DecodeError(where + " has a name of " + std::to_string(nameLength) + " bytes, past the map's end");
        for (std::uint64_t i = 0; i + 1 < nameLength; i += 2) {
            const unsigned c = map[at + i] | (map[at + i + 1] << 8);
            if (c == 0)
                break;
            s.name += (c >= 0x20 && c < 0x7F) ? char(c) : '?';
        }
        at += nameLength;
        if (pageCount > (map.size() - at) / kSectionPageEntrySize)
            throw DecodeError(where + " (" + s.name + ") lists " + std::to_string(pageCount) +
                              " pages, more than the map holds");
        for (std::uint64_t i = 0; i < pageCount; ++i) {
            const std::uint8_t* q = map.data() + at;
            R2007SectionPage page;
            page.offset = readLe64(q);
            page.id = readLe64(q + 0x10);
            page.size = readLe64(q + 0x18);
            page.compressedSize = readLe64(q + 0x20);
            s.pages.push_back(page);
            at += kSectionPageEntrySize;
        }
        sections.push_back(std::move(s));
    }
    return sections;
}

std::vector<std::uint8_t> readR2007Section(const FileBytes& file,
                                           const std::map<std::uint64_t, R2007PageLocation>& pages,
                                           const R2007Section& section)
{
    const std::string name = "the section " + section.name;
    if (section.encryption == 1)
        throw DecodeError(name + " is encrypted; protected drawings cannot be read");
    if (section.encoding != 1 && section.encoding != 4)
        throw DecodeError(name + " uses an unknown page coding " + std::to_string(section.encoding));
    if (section.pageSize == 0 || section.pageSize > kMaxDataPageSize)
        throw DecodeError(name + " declares a page size of " + std::to_string(section.pageSize) + " bytes");
    if (section.size > kMaxSectionSize)
        throw DecodeError(name + " declares an implausible size of " + std::to_string(section.size) + " bytes");
    // Pages that hold only zeros are not stored, but no more than one page's
    // worth can be missing at the end.
    std::uint64_t end = 0;
    for (const R2007SectionPage& page : section.pages) {
        if (page.size > kMaxDataPageSize || page.offset > section.size || page.size > section.size - page.offset)
            throw DecodeError(name + ": page " + std::to_string(page.id) + " of " + std::to_string(page.size) +
                              " bytes would be placed at " + std::to_string(page.offset) + ", outside the section of " +
                              std::to_string(section.size) + " bytes");
        end = std::max(end, page.offset + page.size);
    }
    if (section.size - end > section.pageSize)
        throw DecodeError(name + " declares " + std::to_string(section.size) + " bytes but its pages end at " +
                          std::to_string(end));

    std::vector<std::uint8_t> out(section.size, 0);
    for (const R2007SectionPage& page : section.pages) {
        const std::string what = "page " + std::to_string(page.id) + " of " + name;
        auto found = pages.find(page.id);
        if (found == pages.end())
            throw DecodeError(name + " uses page " + std::to_string(page.id) + ", which the page map does not list");
        const std::uint64_t address = found->second.address;
        const std::uint64_t storedSize = std::min(page.compressedSize, page.size);
        if (storedSize > found->second.size)
            throw DecodeError(what + " declares " + std::to_string(storedSize) + " stored bytes in a page of " +
                              std::to_string(found->second.size));
        std::vector<std::uint8_t> stored;
        if (section.encoding == 4) {
            const std::uint64_t words = wordsFor(alignTo8(storedSize), kDataPageCode.dataBytes);
            stored = decodeWords(file, address, words, kDataPageCode, what);
        } else {
            const std::uint8_t* raw = file.at(address, storedSize, what);
            stored.assign(raw, raw + storedSize);
        }
        std::vector<std::uint8_t> plain = expand(stored, page.compressedSize, page.size, what);
        std::memcpy(out.data() + page.offset, plain.data(), plain.size());
    }
    return out;
}

} // namespace cadhost::engine::dwg
