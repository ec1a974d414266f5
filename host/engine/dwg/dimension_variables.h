#pragma once
// The dimension variables, as both the header and every dimension style
// store them: the same fields in the same order.

#include "object_fields.h"

#include <span>

namespace cadhost::engine::dwg {

// The rows of the dimension variables, DIMPOST to DIMLWE, in file order.
std::span<const FieldSpec> dimensionVariables();

} // namespace cadhost::engine::dwg
