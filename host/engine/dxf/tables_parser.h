#pragma once
// The TABLES and BLOCKS sections: symbol table entries and block definitions.

#include "dxf/text_codec.h"
#include "model/drawing.h"
#include "model/group_text.h"

#include <vector>

namespace cadhost::engine::dxf {

// A table from its "0 TABLE" record.
SymbolTable tableHead(const std::vector<Group>& groups, RawRecord raw, TextCodec& codec);
// Adds one entry record to the drawing: layers, linetypes, text styles and
// block records to their own lists, anything else to the table.
void addTableEntry(Drawing& drawing, SymbolTable& table, const std::vector<Group>& groups, RawRecord raw,
                   TextCodec& codec);

// The block a BLOCK record begins: the one its block record made, or a new one.
Block& beginBlock(Drawing& drawing, const std::vector<Group>& groups, RawRecord raw, TextCodec& codec);
void endBlock(Block& block, const std::vector<Group>& groups, RawRecord raw);

// Index of the block of that name, added (without records) when missing, as
// for files of releases that have no model-space block.
std::size_t ensureSpaceBlock(Drawing& drawing, const QString& name);

} // namespace cadhost::engine::dxf
