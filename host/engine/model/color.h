#pragma once
// Colours of layers and entities.

#include <cstdint>
#include <optional>

namespace cadhost::engine {

struct Color {
    static constexpr std::int16_t kByBlock = 0;
    static constexpr std::int16_t kByLayer = 256;

    // Colour index 1..255, or kByBlock / kByLayer.
    std::int16_t index = kByLayer;
    // A true colour as 0xRRGGBB; when set it wins over the index, which then
    // holds the nearest indexed colour for programs that know no true colours.
    std::optional<std::uint32_t> rgb;

    bool isByLayer() const { return index == kByLayer && !rgb; }
    bool isByBlock() const { return index == kByBlock && !rgb; }
    friend bool operator==(const Color&, const Color&) = default;
};

// Lineweights are in hundredths of a millimetre, or one of these.
enum Lineweight : std::int16_t {
    kLineweightByLayer = -1,
    kLineweightByBlock = -2,
    kLineweightDefault = -3,
};

} // namespace cadhost::engine
