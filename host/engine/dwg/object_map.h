#pragma once
// The object map: for each handle, where its object's data starts.

#include "dwg_release.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace cadhost::engine::dwg {

struct ObjectLocation {
    std::uint64_t handle;
    std::uint64_t offset;
};

// Reads the object map's pages (each guarded by its own checksum) into
// locations in file order. objectDataSize bounds the offsets. Throws
// DecodeError on a bad checksum, a page running past the data or an offset
// outside the object data.
std::vector<ObjectLocation> readObjectMap(const std::vector<std::uint8_t>& map, std::size_t objectDataSize);

} // namespace cadhost::engine::dwg
