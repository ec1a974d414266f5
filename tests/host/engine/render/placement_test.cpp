// Where a drawing lands on the sheet: rotation, centring, scale to fit, fixed
// scales and margins, checked on the bounding box of what is drawn.

#include "drawing_fixture.h"
#include "render/layout_renderer.h"

#include <gtest/gtest.h>

using namespace cadhost::render;
using namespace fixture;

namespace {

struct PlacementCase {
    const char* name;
    int quarterTurns;
    bool centered;
    std::optional<double> mmPerUnit;
    QPointF origin;
    QMarginsF margins;
    QRectF expected; // sheet millimetres, y down
};

} // namespace

TEST(Placement, RectangleLandsWhereTheSettingsSay)
{
    const auto drawing = fixture::rectangleDrawing();
    const PlacementCase cases[] = {
        {"fit, centred", 0, true, std::nullopt, {}, {}, QRectF(QPointF(0, 30.75), QPointF(297, 179.25))},
        {"fit, turned", 1, true, std::nullopt, {}, {}, QRectF(QPointF(96, 0), QPointF(201, 210))},
        {"fit, inside margins", 0, true, std::nullopt, {}, QMarginsF(10, 10, 10, 10),
         QRectF(QPointF(10, 35.75), QPointF(287, 174.25))},
        {"1:1, centred", 0, true, 1.0, {}, {}, QRectF(QPointF(98.5, 80), QPointF(198.5, 130))},
        {"1:1 from an origin", 0, false, 1.0, QPointF(10, 20), {}, QRectF(QPointF(10, 140), QPointF(110, 190))},
        {"1:1 turned from the corner", 1, false, 1.0, {}, {}, QRectF(QPointF(0, 110), QPointF(50, 210))},
    };
    for (const PlacementCase& c : cases) {
        RenderOptions options;
        options.placement.paperMm = QSizeF(297, 210);
        options.placement.marginsMm = c.margins;
        options.placement.quarterTurns = c.quarterTurns;
        options.placement.centered = c.centered;
        options.placement.mmPerUnit = c.mmPerUnit;
        options.placement.originMm = c.origin;
        const PlotPage page = renderLayout(*drawing, fixture::modelLayout(*drawing), options);
        const QRectF box = page.contentBounds();
        EXPECT_NEAR(box.left(), c.expected.left(), 1e-6) << c.name;
        EXPECT_NEAR(box.top(), c.expected.top(), 1e-6) << c.name;
        EXPECT_NEAR(box.right(), c.expected.right(), 1e-6) << c.name;
        EXPECT_NEAR(box.bottom(), c.expected.bottom(), 1e-6) << c.name;
    }
}

TEST(Placement, QuarterTurnIsCounterClockwise)
{
    // A mark at the drawing's top left corner ends at the sheet's bottom left
    // after a quarter turn counter-clockwise.
    auto drawing = fixture::rectangleDrawing();
    drawing->modelSpace()->entities.push_back(fixture::withColor(fixture::line(0, 50, 5, 45), 1));
    RenderOptions options;
    options.placement.paperMm = QSizeF(297, 210);
    options.placement.quarterTurns = 1;
    const PlotPage page = renderLayout(*drawing, fixture::modelLayout(*drawing), options);
    bool found = false;
    for (const Stroke* s : fixture::primitivesOf<Stroke>(page)) {
        if (s->color != qRgb(255, 0, 0))
            continue;
        found = true;
        const QPointF corner = s->points.first();
        EXPECT_LT(corner.x(), 297.0 / 2) << "left half";
        EXPECT_GT(corner.y(), 210.0 / 2) << "bottom half";
    }
    EXPECT_TRUE(found);
}

TEST(Placement, AreaFollowsThePlotType)
{
    auto drawing = fixture::rectangleDrawing();
    drawing->header.limMin = {-100, -100};
    drawing->header.limMax = {300, 100};
    const Layout& model = fixture::modelLayout(*drawing);
    RenderOptions options;
    options.placement.paperMm = QSizeF(297, 210);
    options.area = PlotSettings::PlotType::Extents;
    EXPECT_EQ(plotArea(*drawing, model, options), QRectF(0, 0, 100, 50));
    options.area = PlotSettings::PlotType::Limits;
    EXPECT_EQ(plotArea(*drawing, model, options), QRectF(-100, -100, 400, 200));
    options.area = PlotSettings::PlotType::Window;
    options.window = QRectF(QPointF(10, 10), QPointF(20, 30));
    EXPECT_EQ(plotArea(*drawing, model, options), QRectF(10, 10, 10, 20));

    // An empty drawing plots an empty sheet.
    auto empty = cadhost::engine::Drawing::createNew();
    options.area = PlotSettings::PlotType::Extents;
    const PlotPage page = renderLayout(*empty, fixture::modelLayout(*empty), options);
    EXPECT_TRUE(page.items.empty());
    EXPECT_EQ(page.paperMm, QSizeF(297, 210));
}
