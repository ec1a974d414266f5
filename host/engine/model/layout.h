#pragma once
// Layouts: model space and the paper-space sheets, with their plot settings.

#include "model/geometry.h"
#include "model/handle.h"
#include "model/raw_record.h"

#include <QString>

#include <cstdint>

namespace cadhost::engine {

// The page setup of a layout. Lengths of the paper are in millimetres.
struct PlotSettings {
    friend bool operator==(const PlotSettings&, const PlotSettings&) = default;
    enum Flags : std::uint16_t {
        ViewportBorders = 1, ShowPlotStyles = 2, Centered = 4, PlotHidden = 8, UseStandardScale = 16,
        PlotPlotStyles = 32, ScaleLineweights = 64, PrintLineweights = 128, DrawViewportsFirst = 512,
        ModelType = 1024,
    };
    enum class PaperUnits : std::int16_t { Inches = 0, Millimeters = 1, Pixels = 2 };
    enum class PlotType : std::int16_t { Display = 0, Extents = 1, Limits = 2, View = 3, Window = 4, Layout = 5 };

    QString pageSetupName;
    QString configName;           // plot device ("DWG To PDF.pc3", a printer name, "None")
    QString canonicalMediaName;   // "ISO_full_bleed_A4_(297.00_x_210.00_MM)"
    QString plotViewName;
    QString styleSheet;           // plot style table file name ("monochrome.ctb")
    double marginLeft = 0.0;      // unprintable margins, mm
    double marginBottom = 0.0;
    double marginRight = 0.0;
    double marginTop = 0.0;
    double paperWidth = 0.0;      // mm, as the paper is in the device (not rotated)
    double paperHeight = 0.0;
    Vec2 plotOrigin;              // mm from the lower left of the printable area
    Vec2 windowMin;               // plot window in drawing units
    Vec2 windowMax;
    double scaleNumerator = 1.0;  // custom scale: numerator paper units = denominator drawing units
    double scaleDenominator = 1.0;
    std::uint16_t flags = 0;
    PaperUnits paperUnits = PaperUnits::Millimeters;
    std::int16_t rotation = 0;    // 0 none, 1 90 degrees counter-clockwise, 2 upside down, 3 90 clockwise
    PlotType plotType = PlotType::Layout;
    std::int16_t standardScaleType = 0; // 0 scaled to fit, 16 = 1:1 ...
    double standardScale = 1.0;   // the factor of the standard scale
    Vec2 paperImageOrigin;

    bool centered() const { return flags & Centered; }
    bool useStandardScale() const { return flags & UseStandardScale; }
};

struct Layout {
    friend bool operator==(const Layout&, const Layout&) = default;
    QString name;                 // "Model", "Layout1" ...
    Handle handle = 0;            // the LAYOUT object
    std::int16_t tabOrder = 0;    // 0 is model space
    Handle block = 0;             // record handle of the layout's block
    QString blockName;            // "*Model_Space", "*Paper_Space", "*Paper_Space0" ...
    Vec2 limMin;
    Vec2 limMax;
    Vec3 extMin;
    Vec3 extMax;
    Vec3 insBase;
    PlotSettings plot;
    RawRecord raw;                // empty for layouts made for old releases

    bool isModel() const { return blockName.compare(QLatin1String("*Model_Space"), Qt::CaseInsensitive) == 0; }
};

} // namespace cadhost::engine
