#pragma once
// The container of a drawing file: where its sections are and their bytes,
// whatever the release packs them in.

#include "dwg_release.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace cadhost::engine::dwg {

struct Container {
    Release release = Release::R2000;
    std::uint8_t maintenance = 0;
    int codepage = 0;
    // File offset of the embedded preview, 0 when there is none.
    std::uint32_t previewAddress = 0;
    // Header variables and classes as stored, from their start sentinel on.
    std::vector<std::uint8_t> header;
    std::vector<std::uint8_t> classes;
    // The object map's pages.
    std::vector<std::uint8_t> handles;
    // The object data; the offsets in the object map count from its start.
    std::vector<std::uint8_t> objects;
};

// A container begun with what the first bytes of a file say in every release:
// the maintenance release, the preview's address and the codepage. The caller
// has checked that the first 0x15 bytes are there.
Container startContainer(const std::uint8_t* fixed, Release release);

// Finds and unpacks the sections of a whole file. Throws DecodeError saying
// what is wrong and where.
Container readContainer(const std::uint8_t* data, std::size_t size);

// The parts of readContainer, one per container layout.
Container readContainerR13(const std::uint8_t* data, std::size_t size, Release release);
Container readContainerR2004(const std::uint8_t* data, std::size_t size, Release release);
Container readContainerR2007(const std::uint8_t* data, std::size_t size, Release release);

} // namespace cadhost::engine::dwg
