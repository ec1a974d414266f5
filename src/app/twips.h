#pragma once
// The main window's coordinate unit is the twip (1/1440 inch); Qt places
// widgets in device-independent pixels of the screen's logical resolution.

namespace tessaro {

inline constexpr double kTwipsPerInch = 1440.0;

inline double twipsToPixels(double twips, double logicalDpi)
{
    return twips * logicalDpi / kTwipsPerInch;
}

inline double pixelsToTwips(double pixels, double logicalDpi)
{
    return pixels * kTwipsPerInch / logicalDpi;
}

} // namespace tessaro
