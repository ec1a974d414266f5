#pragma once
// Symbol tables: layers, linetypes, text styles, and the tables the database
// keeps without modelling their entries.

#include "model/color.h"
#include "model/handle.h"
#include "model/raw_record.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace cadhost::engine {

struct Layer {
    friend bool operator==(const Layer&, const Layer&) = default;
    QString name;
    Handle handle = 0;
    Color color{7, {}};           // never by layer or by block
    QString linetype = QStringLiteral("CONTINUOUS");
    std::int16_t lineweight = kLineweightDefault;
    bool plot = true;             // false: the layer is never plotted
    bool on = true;               // stored as a negative colour index when off
    bool frozen = false;
    bool locked = false;
    std::int16_t flags = 0;       // table flags as stored (1 frozen, 4 locked, 16 xref-dependent, 32 resolved)
    Handle plotStyle = 0;         // named plot style object
    RawRecord raw;
};

// One element of a linetype's pattern.
struct LinetypeElement {
    friend bool operator==(const LinetypeElement&, const LinetypeElement&) = default;
    // Drawing units: positive is a dash, negative a gap, 0 a dot.
    double length = 0.0;
    // Embedded text or shape: 0 none, otherwise the flags as stored
    // (2 text, 4 shape, 1 absolute rotation).
    std::int16_t complexType = 0;
    QString text;
    std::int16_t shapeNumber = 0;
    Handle style = 0;
    double scale = 1.0;
    double rotation = 0.0;        // radians
    double offsetX = 0.0;
    double offsetY = 0.0;
};

struct Linetype {
    friend bool operator==(const Linetype&, const Linetype&) = default;
    QString name;
    Handle handle = 0;
    QString description;
    double patternLength = 0.0;   // sum of the absolute element lengths
    std::vector<LinetypeElement> elements; // empty: a continuous line
    std::int16_t flags = 0;
    RawRecord raw;
};

struct TextStyle {
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
    QString name;                 // empty for the entries that only load shape files
    Handle handle = 0;
    QString fontFile;             // "txt", "arial.ttf" ...
    QString bigFontFile;
    double height = 0.0;          // 0: the height is given by each text
    double widthFactor = 1.0;
    double oblique = 0.0;         // radians
    std::int16_t generation = 0;  // 2 mirrored in X, 4 mirrored in Y
    std::int16_t flags = 0;       // 1 shape file, 4 vertical, 16 xref-dependent
    RawRecord raw;
};

// How a multiline looks: its parallel elements, its caps and its fill. Kept in
// the named objects, not a table, but looked up by name like a table entry.
struct MLineStyle {
    friend bool operator==(const MLineStyle&, const MLineStyle&) = default;
    enum Flags : std::int16_t {
        Fill = 1,
        Miters = 2,
        StartSquareCap = 16,
        StartRoundCap = 64,
        EndSquareCap = 256,
        EndRoundCap = 1024,
    };
    struct Element {
        friend bool operator==(const Element&, const Element&) = default;
        double offset = 0.0;      // from the path, along the miter
        Color color{Color::kByLayer, {}};
        QString linetype;         // empty means BYLAYER
    };
    QString name;
    Handle handle = 0;
    std::int16_t flags = 0;
    Color fillColor{Color::kByLayer, {}};
    std::vector<Element> elements;
};

// An entry of a table the database does not model (VPORT, VIEW, UCS, APPID,
// DIMSTYLE): its name and handle, and the record as read.
struct SymbolRecord {
    friend bool operator==(const SymbolRecord&, const SymbolRecord&) = default;
    QString name;
    Handle handle = 0;
    RawRecord raw;
};

// A symbol table as it appears in the file. For LAYER, LTYPE, STYLE and
// BLOCK_RECORD the entries live in Drawing::layers, linetypes, textStyles and
// blocks; `records` then stays empty.
struct SymbolTable {
    friend bool operator==(const SymbolTable&, const SymbolTable&) = default;
    QString name;                 // "VPORT", "LTYPE", "LAYER" ...
    Handle handle = 0;
    RawRecord head;               // the TABLE record with its own groups
    std::vector<SymbolRecord> records;
};

} // namespace cadhost::engine
