#pragma once
// Design-time places of the main window's controls, in twips relative to the
// control that contains them, in the order in which the window defines them.

#include <QString>
#include <Qt>

#include <span>

class QWidget;

namespace tessaro {

struct ControlPlace {
    const char* name;
    int left, top, width, height;
};

// Client area of the window above the status bar, in twips.
inline constexpr int kClientWidthTwips = 9360;
inline constexpr int kClientHeightTwips = 7830;
inline constexpr int kStatusBarHeightTwips = 270;

std::span<const ControlPlace> controlPlaces();
// The place of one control of the table; it must be there.
const ControlPlace& controlPlace(const char* name);

// Gives every control of the table below root its design-time place.
void applyControlPlaces(QWidget* root, double logicalDpi);

// Columns of the drawing list, in order; width in pixels at 96 dpi.
struct DrawingListColumn {
    const char* title;
    int width;
    Qt::Alignment alignment;
};

std::span<const DrawingListColumn> drawingListColumns();

} // namespace tessaro
