#pragma once
// Fills entities of the drawing database from the groups of DXF records.

#include "dxf/text_codec.h"
#include "model/entities.h"
#include "model/group_text.h"

#include <QHash>

#include <string_view>
#include <vector>

namespace cadhost::engine::dxf {

struct ParseContext {
    TextCodec& codec;
    // Layers by handle, for records that name layers by handle (viewports).
    const QHash<Handle, QString>& layerNames;
};

// Makes the entity from its record (groups[0] is the "0 TYPE" group). Kinds
// the database does not model become UnknownEntity.
Entity parseEntity(const std::vector<Group>& groups, ParseContext& context);

// Adds a VERTEX record to an old-style polyline.
void addPolylineVertex(Polyline& polyline, const std::vector<Group>& groups, ParseContext& context);
// Adds an ATTRIB record to a block reference.
void addAttribute(Insert& insert, const std::vector<Group>& groups, ParseContext& context);

// True for the record types that end a run of vertices or attributes.
inline bool isSeqend(std::string_view type) { return type == "SEQEND"; }

} // namespace cadhost::engine::dxf
