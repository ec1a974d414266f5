#pragma once
// Binary DXF: the same groups as the text form, with numbers stored as binary
// values. It is turned into the text form and read as such.

#include <QString>

#include <string>
#include <string_view>

namespace cadhost::engine::dxf {

// True when the bytes start with the binary DXF sentinel.
bool isBinaryDxf(std::string_view bytes);

struct BinaryConversion {
    std::string text;             // the drawing as text DXF
    QString error;                // empty on success; names the byte offset
};

BinaryConversion binaryDxfToText(std::string_view bytes);

} // namespace cadhost::engine::dxf
