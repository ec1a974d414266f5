#pragma once
// A drawing file decoded into its objects, before they become a drawing
// database.

#include "classes.h"
#include "header_variables.h"
#include "object_decoder.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace cadhost::engine::dwg {

struct DwgFile {
    Release release = Release::R2000;
    int codepage = 0;
    HeaderVariables header;
    std::vector<DwgClass> classes;
    std::vector<DwgObject> objects; // in object map order
    // The embedded preview: a bitmap without file header, or PNG data.
    std::vector<std::uint8_t> preview;
};

// Decodes a whole file. Throws DecodeError saying what is wrong and where
// when the file's structure is damaged; objects whose own fields do not fit
// are kept as bytes (DwgObject::Status).
DwgFile decodeDwgFile(std::string_view bytes);

// The embedded preview at a file offset, empty when there is none or it is
// damaged: previews are an extra, never a reason to refuse a drawing.
std::vector<std::uint8_t> readPreview(std::string_view bytes, std::uint32_t address);

} // namespace cadhost::engine::dwg
