#pragma once
// Header values of a drawing: the ones the host uses, by name, and every
// variable as read.

#include "model/geometry.h"
#include "model/handle.h"
#include "model/raw_record.h"

#include <QString>

#include <cstdint>

namespace cadhost::engine {

struct Header {
    friend bool operator==(const Header&, const Header&) = default;
    QString version = QStringLiteral("AC1015"); // $ACADVER: "AC1009" (R12) ... "AC1032" (2018)
    QString codepage = QStringLiteral("ANSI_1252"); // $DWGCODEPAGE of releases before 2007
    Vec3 insBase;                 // $INSBASE
    Vec3 extMin;                  // $EXTMIN, model space extents
    Vec3 extMax{-1e20, -1e20, -1e20}; // min > max: no extents yet
    Vec2 limMin;                  // $LIMMIN, model space limits
    Vec2 limMax{12.0, 9.0};
    Vec3 paperExtMin;             // $PEXTMIN / $PEXTMAX / $PLIMMIN / $PLIMMAX: the active paper space
    Vec3 paperExtMax{-1e20, -1e20, -1e20};
    Vec2 paperLimMin;
    Vec2 paperLimMax{12.0, 9.0};
    // $INSUNITS: 0 unitless, 1 inches, 2 feet, 4 millimetres, 5 centimetres, 6 metres ...
    std::int16_t insUnits = 0;
    std::int16_t measurement = 0; // $MEASUREMENT: 0 imperial, 1 metric
    double ltScale = 1.0;         // $LTSCALE
    double celtScale = 1.0;       // $CELTSCALE
    bool psLtScale = true;        // $PSLTSCALE: paper-space scaling of linetypes in viewports
    std::int16_t pdMode = 0;      // $PDMODE: point display style
    double pdSize = 0.0;          // $PDSIZE: point display size (0 = 5% of the view, <0 = % of the view)
    double textSize = 0.2;        // $TEXTSIZE
    QString textStyle = QStringLiteral("STANDARD"); // $TEXTSTYLE
    bool tileMode = true;         // $TILEMODE: model space is the active layout
    bool lwDisplay = false;       // $LWDISPLAY
    std::int16_t fillMode = 1;    // $FILLMODE
    Handle handSeed = 0;          // $HANDSEED: next handle to hand out
    // Not a header variable: the name of the active layout, as the drawing was
    // saved and as the host's ActiveLayout sets it. Plotting the active layout
    // plots this one.
    QString activeLayoutName;

    // Every header variable as read, in file order. The fields above are
    // written back into it when the drawing is saved.
    RawRecord raw;
};

} // namespace cadhost::engine
