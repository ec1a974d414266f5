#pragma once
// Binding an external reference: its drawing's content becomes part of the
// drawing that references it.
//
// The reference's block gets the external drawing's model space and stops
// being a reference. Its layers, linetypes, text styles and blocks are added
// under names of the form XREFNAME$0$NAME (the number rises while the name is
// taken); where the referencing drawing already holds dependent symbols
// named XREFNAME|NAME, those are renamed so. Layer 0 and the linetypes
// ByBlock, ByLayer and Continuous stay as they are. Copied records get new
// handles; references between them follow, references to anything else are
// cleared.
//
// With insertNames the symbols keep their own names instead, and where the
// drawing already has a symbol of that name, the content uses it.

#include "model/drawing.h"

#include <QString>

namespace cadhost::engine::dxf {

// Returns an empty text on success, otherwise why nothing was bound.
QString bindXref(Drawing& host, const QString& blockName, const Drawing& xref, bool insertNames = false);

} // namespace cadhost::engine::dxf
