#pragma once
// Decoding one object of the object data: its frame (size and checksum),
// the part every entity or object shares, and its own fields by its table.

#include "classes.h"
#include "container.h"
#include "object_fields.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cadhost::engine::dwg {

struct DwgObject {
    enum class Status : std::uint8_t {
        Decoded,      // every field of the kind's table was read
        Unknown,      // a kind without a table: kept as bytes
        Misread,      // its table did not fit the bytes: kept as bytes, see `problem`
    };

    std::uint64_t handle = 0;
    std::uint16_t type = 0;
    std::string typeName;         // "LINE", "LAYER", a class's DXF name, or "TYPE<n>"
    bool isEntity = false;
    Status status = Status::Unknown;
    std::string problem;

    // Shared by objects and entities.
    std::uint64_t owner = 0;
    std::vector<std::uint64_t> reactors;
    std::uint64_t xdictionary = 0;

    // Entities only.
    std::uint8_t entityMode = 0;  // 0 owner given, 1 paper space, 2 model space
    Colour colour;
    double linetypeScale = 1.0;
    std::uint8_t linetypeFlags = 0; // 0 by layer, 1 by block, 2 continuous, 3 linetype handle
    std::int16_t lineweight = -1; // hundredths of a millimetre, or -1 by layer, -2 by block, -3 default
    bool invisible = false;
    std::uint64_t layer = 0;
    std::uint64_t linetype = 0;
    std::uint64_t plotStyle = 0;

    Fields fields;                // the kind's own fields (when decoded)
    std::vector<std::uint8_t> raw; // the object's stored bytes (when not decoded)
};

class ObjectDecoder {
public:
    ObjectDecoder(const Container& container, const std::vector<DwgClass>& classes);

    // Decodes the object the map places at offset. A damaged frame (size past
    // the data, wrong checksum, a handle other than the map's) throws
    // DecodeError; fields that do not fit their table give a Misread object.
    DwgObject decode(std::uint64_t handle, std::uint64_t offset) const;

private:
    const Container& m_container;
    const std::vector<DwgClass>& m_classes;
};

// A stored lineweight code as hundredths of a millimetre (or a negative
// by-layer, by-block or default value).
std::int16_t lineweightFromCode(unsigned code);

} // namespace cadhost::engine::dwg
