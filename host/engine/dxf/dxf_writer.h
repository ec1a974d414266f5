#pragma once
// Writes the drawing database as text DXF in the release it was read in.
//
// Records read from DXF are written back as they were read; records made in
// memory are written from their fields (see record_writer.h).

#include "model/drawing.h"

#include <QString>

#include <string>

namespace cadhost::engine::dxf {

// The whole file. On failure returns an empty text and sets *error.
std::string writeDxf(const Drawing& drawing, QString* error);

} // namespace cadhost::engine::dxf
