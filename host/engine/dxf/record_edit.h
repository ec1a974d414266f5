#pragma once
// Changes to records that keep a record's fields and its kept text in step.

#include "model/drawing.h"

#include <QString>

namespace cadhost::engine::dxf {

// Points an external reference at another file.
void setXrefPath(Drawing& drawing, Block& block, const QString& path);

// Moves an entity to another layer.
void setEntityLayer(Drawing& drawing, Entity& entity, const QString& layer);
// Gives an entity a colour index (0 by block, 256 by layer); a true colour is dropped.
void setEntityColor(Drawing& drawing, Entity& entity, std::int16_t index);

} // namespace cadhost::engine::dxf
