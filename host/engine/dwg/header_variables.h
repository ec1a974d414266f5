#pragma once
// The leading header variables of a drawing: modes and sizes that plotting
// uses (layout shown, fill, point display, linetype and text scales).

#include "container.h"
#include "object_fields.h"

namespace cadhost::engine::dwg {

// Reads the header variables from the start of the header section up to
// CELTSCALE. Throws DecodeError when the section is damaged.
Fields readHeaderVariables(const Container& container);

} // namespace cadhost::engine::dwg
