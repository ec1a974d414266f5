#pragma once
// The pages of the 2007 format: the page map (where each page lies), the
// section map (which pages make up each named section) and the sections'
// own data, in pages that are mostly Reed-Solomon coded and compressed.

#include "r2007_file_header.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cadhost::engine::dwg {

// The bytes of a map page (page map or section map), checked, repaired
// where its parity allows, and expanded. Throws DecodeError naming `what`.
std::vector<std::uint8_t> readR2007SystemPage(const FileBytes& file, const R2007SystemPage& page,
                                              const std::string& what);

struct R2007PageLocation {
    std::uint64_t address = 0; // file offset
    std::uint64_t size = 0;    // bytes it takes in the file
};

// Page number to location, from the expanded page map. Free pages (negative
// numbers) take room but are not listed.
std::map<std::uint64_t, R2007PageLocation> parseR2007PageMap(const std::vector<std::uint8_t>& map,
                                                             const FileBytes& file);

struct R2007SectionPage {
    std::uint64_t offset = 0; // where its data goes in the section
    std::uint64_t id = 0;     // its number in the page map
    std::uint64_t size = 0;   // expanded
    std::uint64_t compressedSize = 0;
};

struct R2007Section {
    std::string name;
    std::uint64_t size = 0;
    std::uint64_t pageSize = 0; // most a page expands to
    std::uint64_t encryption = 0;
    std::uint64_t encoding = 0; // 1: pages stored plain, 4: pages in interleaved code words
    std::vector<R2007SectionPage> pages;
};

std::vector<R2007Section> parseR2007SectionMap(const std::vector<std::uint8_t>& map);

// The whole data of a section; ranges no page covers are zeros.
std::vector<std::uint8_t> readR2007Section(const FileBytes& file,
                                           const std::map<std::uint64_t, R2007PageLocation>& pages,
                                           const R2007Section& section);

} // namespace cadhost::engine::dwg
