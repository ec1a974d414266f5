#include "render/aci_palette.h"

#include <array>
#include <cmath>

namespace cadhost::render {

namespace {

// Indices 10..249 step around the hue circle in 15 degree steps, ten entries
// per hue: five brightness levels, each at full and at half saturation.
// 250..255 are greys. 1..9 are the named colours.
std::array<QRgb, 256> buildPalette()
{
    std::array<QRgb, 256> p{};
    const QRgb named[10] = {qRgb(0, 0, 0),       qRgb(255, 0, 0),     qRgb(255, 255, 0), qRgb(0, 255, 0),
                            qRgb(0, 255, 255),   qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 0, 0),
                            qRgb(128, 128, 128), qRgb(192, 192, 192)};
    for (int i = 0; i < 10; ++i)
        p[i] = named[i];

    const int levels[5] = {255, 165, 127, 76, 38};
    for (int i = 10; i < 250; ++i) {
        const double hue = double(i / 10 - 1) * 15.0;
        const int step = i % 10;
        const double value = levels[step / 2];
        const double low = (step % 2) ? value / 2.0 : 0.0; // half saturation lifts the other channels
        // Position on the hue circle between the primaries, as in HSV.
        const double sector = hue / 60.0;
        const int region = int(sector) % 6;
        const double f = sector - std::floor(sector);
        const double rising = low + (value - low) * f;
        const double falling = value - (value - low) * f;
        double r = 0, g = 0, b = 0;
        switch (region) {
        case 0: r = value; g = rising; b = low; break;
        case 1: r = falling; g = value; b = low; break;
        case 2: r = low; g = value; b = rising; break;
        case 3: r = low; g = falling; b = value; break;
        case 4: r = rising; g = low; b = value; break;
        default: r = value; g = low; b = falling; break;
        }
        p[i] = qRgb(int(r), int(g), int(b));
    }
    const int greys[6] = {51, 91, 132, 173, 214, 255};
    for (int i = 0; i < 6; ++i)
        p[250 + i] = qRgb(greys[i], greys[i], greys[i]);
    return p;
}

const std::array<QRgb, 256>& palette()
{
    static const std::array<QRgb, 256> table = buildPalette();
    return table;
}

} // namespace

QRgb aciColor(int index)
{
    if (index < 1 || index > 255)
        return qRgb(0, 0, 0);
    return palette()[index];
}

} // namespace cadhost::render
