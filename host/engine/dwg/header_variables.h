#pragma once
// The header variables of a drawing: modes, sizes, extents, limits, units,
// the current settings and the handles of the tables and dictionaries.

#include "container.h"
#include "object_fields.h"

#include <string>

namespace cadhost::engine::dwg {

struct HeaderVariables {
    Fields fields;        // by name, in file order
    // False when the variables after the leading ones (up to CELTSCALE) did
    // not fit the section: then only the leading ones are kept, and
    // `problem` says what did not fit.
    bool complete = false;
    std::string problem;
};

// Reads the header variables of the header section. Throws DecodeError when
// the section is damaged or its leading variables do not fit it.
HeaderVariables readHeaderVariables(const Container& container);

} // namespace cadhost::engine::dwg
