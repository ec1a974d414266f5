#pragma once
// What a record looked like in the DXF text it came from.
//
// Every record read from DXF (entity, table entry, block, object, header,
// unknown section) keeps its own text: its group-code and value lines, exactly
// as in an ASCII DXF file of the drawing's release. A save writes that text back,
// so what the database does not model (extended data, reactors, unknown
// objects and entities, custom classes) survives. Code that changes a record
// replaces its text too (see model/record_edit.h). Records made in memory or
// read from other formats have no text; the writer then makes it from the
// record's fields.
//
// The text lives in buffers owned by the drawing (Drawing::textBuffers), so a
// RawRecord is only a view.

#include <string_view>

namespace cadhost::engine {

struct RawRecord {
    std::string_view text;
    bool empty() const { return text.empty(); }
    // Records are equal when their text is, wherever it lives.
    friend bool operator==(const RawRecord&, const RawRecord&) = default;
};

} // namespace cadhost::engine
