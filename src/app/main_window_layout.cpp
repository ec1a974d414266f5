#include "app/main_window_layout.h"

#include "app/twips.h"

#include <QWidget>

#include <cmath>

namespace tessaro {

namespace {
constexpr ControlPlace kPlaces[] = {
    {"LstStatus", 120, 5520, 9135, 2205},
    {"Dir1", 6840, 240, 2250, 2115},
    {"Text1", 6000, 5520, 1095, 375},
    {"cmdAction", 3840, 3960, 1575, 375},
    {"Command2", 3840, 4440, 1575, 375},
    {"Command3", 3480, 4920, 2415, 375},
    {"Frame2", 6000, 3000, 3255, 2415},
    {"cmbPrinter", 120, 240, 3015, 315},
    {"CmbPaper", 120, 600, 3015, 315},
    {"CmbCTB", 120, 960, 3015, 315},
    {"frmOrientation", 120, 1320, 1335, 975},
    {"ChkProtrait", 240, 1560, 1095, 255},
    {"ChkLandScape", 240, 1920, 1095, 255},
    {"frmSets", 1560, 1320, 1575, 975},
    {"Label3", 120, 360, 1335, 255},
    {"Text2", 1680, 1920, 1335, 285},
    {"Options", 3480, 3000, 2415, 855},
    {"ChkSubDirs", 240, 240, 2055, 255},
    {"chkLayouts", 240, 560, 2055, 195},
    {"Frame3", 120, 3000, 3255, 2415},
    {"DwgThumbnail1", 120, 240, 3015, 2055},
    {"PicBrowse", 120, 120, 2535, 2820},
    {"ListView1", 2760, 120, 6495, 2805},
    {"ProgressBar1", 3840, 7920, 2175, 135},
    {"Label1", 2760, 0, 6495, 615},
    {"Status", 120, 5520, 9135, 135},
};

// Widths in pixels at 96 dpi: taken as twips they would leave the columns
// only a few pixels wide.
const DrawingListColumn kColumns[] = {
    {"File Name", 125, Qt::AlignLeft | Qt::AlignVCenter},
    {"Path", 250, Qt::AlignLeft | Qt::AlignVCenter},
    {"File Type", 100, Qt::AlignLeft | Qt::AlignVCenter},
    {"Size", 80, Qt::AlignRight | Qt::AlignVCenter},
    {"Last Modified Date", 130, Qt::AlignRight | Qt::AlignVCenter},
};

int px(int twips, double dpi)
{
    return int(std::lround(twipsToPixels(twips, dpi)));
}
} // namespace

std::span<const ControlPlace> controlPlaces()
{
    return kPlaces;
}

const ControlPlace& controlPlace(const char* name)
{
    for (const ControlPlace& place : kPlaces)
        if (qstrcmp(place.name, name) == 0)
            return place;
    Q_ASSERT_X(false, "controlPlace", name);
    return kPlaces[0];
}

void applyControlPlaces(QWidget* root, double logicalDpi)
{
    for (const ControlPlace& place : kPlaces) {
        auto* control = root->findChild<QWidget*>(QString::fromLatin1(place.name));
        if (control)
            control->setGeometry(px(place.left, logicalDpi), px(place.top, logicalDpi),
                                 px(place.width, logicalDpi), px(place.height, logicalDpi));
    }
}

std::span<const DrawingListColumn> drawingListColumns()
{
    return kColumns;
}

} // namespace tessaro
