#pragma once
// The field tables of the object kinds this reader understands, and the
// names of the fixed object type numbers.

#include "object_fields.h"

#include <cstdint>
#include <string_view>

namespace cadhost::engine::dwg {

struct FixedType {
    std::uint16_t number;
    std::string_view name; // DXF name, or a descriptive one for kinds DXF does not show
    bool entity;
};

// The kind of a fixed type number (below 500); null for numbers of classes
// or unknown ones.
const FixedType* fixedType(std::uint16_t number);

// The table for an object kind by its name ("LINE", "LAYER", "LAYOUT" ...);
// null when this reader does not know the kind's fields.
const ObjectSpec* findObjectSpec(std::string_view name);

} // namespace cadhost::engine::dwg
