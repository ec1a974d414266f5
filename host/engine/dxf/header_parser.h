#pragma once
// The HEADER section: header variables into Header fields, and back.

#include "model/header.h"

#include <string>
#include <string_view>

namespace cadhost::engine::dxf {

// Fills the header's fields from the section's text (the groups after
// "2 HEADER" up to ENDSEC).
void readHeaderVariables(Header& header, std::string_view sectionBody);

// The section's text for a save: the variables as read, with $HANDSEED
// brought up to date; a minimal set when the header was not read from DXF.
std::string headerSectionBody(const Header& header, std::string_view lineEnding);

} // namespace cadhost::engine::dxf
