#pragma once
// Header-variable and class data sit in a frame: a 16-byte start sentinel,
// their size, the data and a checksum.

#include "dwg_release.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cadhost::engine::dwg {

extern const std::uint8_t kHeaderSentinel[16];
extern const std::uint8_t kClassesSentinel[16];

struct FramedSection {
    std::size_t dataStart = 0; // byte offset of the first data byte
    std::size_t dataSize = 0;  // bytes of data
};

// Checks the frame of a section and returns where its data lies. Throws
// DecodeError (naming the section) on a wrong sentinel, size or checksum.
FramedSection openFramedSection(const std::vector<std::uint8_t>& bytes, const std::uint8_t* sentinel,
                                Release release, std::uint8_t maintenance, const char* name);

} // namespace cadhost::engine::dwg
