#pragma once
// Turning decoded objects into the drawing database.

#include "dwg_file.h"
#include "dwg_reader.h"

namespace cadhost::engine::dwg {

// Builds the drawing from the decoded file; counts what it kept without
// understanding in stats.
std::shared_ptr<Drawing> buildDrawing(const DwgFile& file, ReadStats& stats);

} // namespace cadhost::engine::dwg
