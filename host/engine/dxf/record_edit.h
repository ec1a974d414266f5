#pragma once
// Changes to records that keep a record's fields and its kept text in step.

#include "model/drawing.h"

#include <QString>

namespace cadhost::engine::dxf {

// Points an external reference at another file.
void setXrefPath(Drawing& drawing, Block& block, const QString& path);

} // namespace cadhost::engine::dxf
