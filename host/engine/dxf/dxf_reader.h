#pragma once
// Reads DXF files, text (R12 to 2018) and binary, into the drawing database.

#include "model/drawing.h"

#include <QString>

#include <memory>
#include <string>
#include <string_view>

namespace cadhost::engine::dxf {

// True when the start of a file looks like DXF (text or binary).
bool looksLikeDxf(std::string_view head);

struct ReadResult {
    std::shared_ptr<Drawing> drawing; // null on failure
    QString error;                    // "line 12: ..." or "offset 80: ..." when it failed
};

// Reads a whole file's bytes. The drawing keeps the bytes (its records point
// into them), so they are taken shared.
ReadResult readDxf(std::shared_ptr<const std::string> bytes);

} // namespace cadhost::engine::dxf
