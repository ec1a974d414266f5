#pragma once
// The file header of the 2007 format: after 0x80 bytes of plain version
// data, a Reed-Solomon coded and compressed block that says where the page
// map and the section map lie.

#include <cstddef>
#include <cstdint>
#include <string>

namespace cadhost::engine::dwg {

// The bytes of a whole file, handed out only where they lie inside it.
struct FileBytes {
    const std::uint8_t* data;
    std::size_t size;

    // The `length` bytes at `offset`; throws DecodeError naming `what` when
    // they reach past the end of the file.
    const std::uint8_t* at(std::uint64_t offset, std::uint64_t length, const std::string& what) const;
};

std::uint64_t readLe64(const std::uint8_t* p);
std::string hexText(std::uint64_t value);

// Where a map lies (file offset) and how it is stored.
struct R2007SystemPage {
    std::uint64_t address = 0;
    std::uint64_t compressedSize = 0;
    std::uint64_t size = 0;        // expanded
    std::uint64_t repeatCount = 0; // copies of the data in the page
};

struct R2007FileHeader {
    R2007SystemPage pageMap;
    // The section map's page number in the page map; its address comes from there.
    std::uint64_t sectionMapId = 0;
    R2007SystemPage sectionMap;
};

// Decodes the header block at 0x80. Throws DecodeError saying what is wrong.
R2007FileHeader readR2007FileHeader(const FileBytes& file);

} // namespace cadhost::engine::dwg
