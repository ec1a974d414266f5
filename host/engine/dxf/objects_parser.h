#pragma once
// The OBJECTS section, and what the database derives once a file is read.

#include "dxf/text_codec.h"
#include "model/drawing.h"
#include "model/group_text.h"

#include <vector>

namespace cadhost::engine::dxf {

// Keeps one object record; layouts also become Layout entries.
void addObject(Drawing& drawing, const std::vector<Group>& groups, RawRecord raw, TextCodec& codec);

// Makes the parts old releases do not store: the model and paper-space blocks
// and their layouts ("Model" and "Layout1"); links layouts and their blocks.
void completeDrawing(Drawing& drawing);

} // namespace cadhost::engine::dxf
