#include "app/horizontal_extent.h"

#include "app/twips.h"

#include <cmath>

namespace tessaro {

namespace {
// Rounds half to even, as the extents are computed.
int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}
} // namespace

std::optional<int> widenedFolderListExtent(int currentExtent, double textWidthPixels, double logicalDpi)
{
    const double wanted = pixelsToTwips(textWidthPixels, logicalDpi) * 7.0 / 85.0;
    if (currentExtent < wanted)
        return roundHalfEven(wanted);
    return std::nullopt;
}

std::optional<int> widenedStatusLogExtent(int currentExtent, double textWidthPixels)
{
    if (currentExtent < textWidthPixels)
        return roundHalfEven(textWidthPixels * 1.2);
    return std::nullopt;
}

} // namespace tessaro
