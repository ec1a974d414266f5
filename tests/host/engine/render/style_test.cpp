// What entities look like on paper: colours by layer and by block through
// inserts, visibility, the plot style table's pens, linetypes.

#include "drawing_fixture.h"
#include "plotcfg/standard_plot_styles.h"
#include "render/aci_palette.h"
#include "render/layout_renderer.h"
#include "render/linetype_dashes.h"

#include <gtest/gtest.h>

using namespace cadhost::render;
using namespace fixture;

namespace {

// A drawing whose every line has its own length, so each can be told apart
// on the sheet (1:1, not rotated: a line of length n draws n mm long).
struct StyledDrawing {
    std::shared_ptr<Drawing> drawing = Drawing::createNew();

    StyledDrawing()
    {
        Drawing& d = *drawing;
        d.layers.push_back(layer(QStringLiteral("Walls"), 1));
        Layer off = layer(QStringLiteral("Hidden"), 2);
        off.on = false;
        Layer frozen = layer(QStringLiteral("Frozen"), 2);
        frozen.frozen = true;
        Layer noPlot = layer(QStringLiteral("NoPlot"), 2);
        noPlot.plot = false;
        d.layers.insert(d.layers.end(), {off, frozen, noPlot});

        Block block;
        block.name = QStringLiteral("MARK");
        Entity byBlock = line(0, 0, 11, 0);
        byBlock.properties.color = Color{Color::kByBlock, {}};
        block.entities.push_back(byBlock);
        block.entities.push_back(line(0, 1, 0, 13)); // 12 long, layer 0, by layer: takes the insert's layer
        Entity own = line(0, 2, 17, 2, QStringLiteral("Hidden"));
        block.entities.push_back(own);
        d.blocks.push_back(block);

        auto& model = d.modelSpace()->entities;
        model.push_back(line(0, 10, 2, 10, QStringLiteral("Walls")));          // red by layer
        model.push_back(withColor(line(0, 20, 3, 20, QStringLiteral("Walls")), 3)); // green
        Entity trueColour = line(0, 30, 4, 30);
        trueColour.properties.color = Color{5, 0x123456};
        model.push_back(trueColour);
        model.push_back(line(0, 40, 5, 40, QStringLiteral("Hidden")));
        model.push_back(line(0, 50, 6, 50, QStringLiteral("Frozen")));
        model.push_back(line(0, 60, 7, 60, QStringLiteral("NoPlot")));
        Entity invisible = line(0, 70, 8, 70);
        invisible.properties.visible = false;
        model.push_back(invisible);

        Entity insert;
        insert.properties.layer = QStringLiteral("Walls");
        insert.properties.color = Color{5, {}};
        Insert mark;
        mark.blockName = QStringLiteral("MARK");
        mark.insertion = {200, 0, 0};
        insert.geometry = mark;
        model.push_back(insert);
        Entity frozenInsert = insert;
        frozenInsert.properties.layer = QStringLiteral("Frozen");
        std::get<Insert>(frozenInsert.geometry).insertion = {300, 0, 0};
        model.push_back(frozenInsert);
    }

    // Colour of each drawn line, by its length in mm.
    std::map<int, QRgb> render(const cadhost::plotcfg::PlotStyleTable* styles) const
    {
        RenderOptions options;
        options.placement.paperMm = QSizeF(1000, 1000);
        options.placement.mmPerUnit = 1.0;
        options.styles = styles;
        const PlotPage page = renderLayout(*drawing, modelLayout(*drawing), options);
        std::map<int, QRgb> out;
        for (const Stroke* s : primitivesOf<Stroke>(page)) {
            const QPointF span = s->points.last() - s->points.first();
            out[int(std::lround(std::hypot(span.x(), span.y())))] = s->color;
        }
        return out;
    }
};

} // namespace

TEST(Styles, ColoursResolveByLayerByBlockAndThroughInserts)
{
    const StyledDrawing d;
    const std::map<int, QRgb> drawn = d.render(nullptr);
    const std::map<int, QRgb> expected = {
        {2, qRgb(255, 0, 0)},       // by layer
        {3, qRgb(0, 255, 0)},       // own index
        {4, qRgb(0x12, 0x34, 0x56)}, // true colour wins over the index
        {11, qRgb(0, 0, 255)},      // by block: the insert's colour
        {12, qRgb(255, 0, 0)},      // layer 0 in a block: the insert's layer
    };
    EXPECT_EQ(drawn, expected) << "hidden, frozen, unplotted and invisible lines do not plot; "
                                  "a frozen insert hides its block; an off layer inside a block still hides";
}

TEST(Styles, ColourTablePensReplaceColoursAndWidths)
{
    const StyledDrawing d;
    for (const auto& t : cadhost::plotcfg::standardPlotStyleTables()) {
        if (t.fileName == QLatin1String("monochrome.ctb")) {
            for (const auto& [length, colour] : d.render(&t.table))
                EXPECT_EQ(colour, qRgb(0, 0, 0)) << length;
        }
        if (t.fileName == QLatin1String("grayscale.ctb")) {
            for (const auto& [length, colour] : d.render(&t.table))
                EXPECT_TRUE(qRed(colour) == qGreen(colour) && qGreen(colour) == qBlue(colour)) << length;
        }
    }

    cadhost::plotcfg::PlotStyleTable screened = cadhost::plotcfg::standardPlotStyleTables().front().table;
    screened.styles[0].screen = 50; // colour 1 at half ink
    screened.styles[0].lineweight = 10;
    const std::map<int, QRgb> drawn = d.render(&screened);
    EXPECT_EQ(drawn.at(2), qRgb(128, 128, 128)) << "black at half ink";
    EXPECT_EQ(drawn.at(3), qRgb(0, 0, 0));
}

TEST(Styles, StandardPaletteSamples)
{
    EXPECT_EQ(aciColor(1), qRgb(255, 0, 0));
    EXPECT_EQ(aciColor(7), qRgb(0, 0, 0)) << "white on screen plots black on paper";
    EXPECT_EQ(aciColor(10), qRgb(255, 0, 0));
    EXPECT_EQ(aciColor(11), qRgb(255, 127, 127));
    EXPECT_EQ(aciColor(20), qRgb(255, 63, 0));
    EXPECT_EQ(aciColor(30), qRgb(255, 127, 0));
    EXPECT_EQ(aciColor(12), qRgb(165, 0, 0));
    EXPECT_EQ(aciColor(250), qRgb(51, 51, 51));
    EXPECT_EQ(aciColor(255), qRgb(255, 255, 255));
    EXPECT_EQ(aciColor(0), qRgb(0, 0, 0));
}

TEST(Styles, LinetypePatternsCutLines)
{
    auto element = [](double length) {
        LinetypeElement e;
        e.length = length;
        return e;
    };
    Linetype dashed;
    dashed.name = QStringLiteral("DASHED");
    dashed.elements = {element(0.5), element(-0.25)};
    dashed.patternLength = 0.75;
    Linetype dotted = dashed;
    dotted.elements = {element(0.0), element(-0.5)};
    dotted.patternLength = 0.5;

    struct Case {
        const char* name;
        const Linetype* type;
        double scale;
        int pieces;
        double firstLength;
    };
    const Case cases[] = {
        {"dashes", &dashed, 1.0, 4, 0.5},
        {"scaled dashes", &dashed, 2.0, 2, 1.0},
        {"too fine to draw", &dashed, 1e-6, 1, 3.0},
        {"dots", &dotted, 1.0, 6, 0.0},
    };
    const QPolygonF path{QPointF(0, 0), QPointF(1, 0), QPointF(3, 0)};
    for (const Case& c : cases) {
        const QList<QPolygonF> pieces = dashPolyline(path, *c.type, c.scale);
        ASSERT_EQ(pieces.size(), c.pieces) << c.name;
        EXPECT_NEAR(pieces[0].last().x() - pieces[0].first().x(), c.firstLength, 1e-9) << c.name;
    }
    // The pattern runs on across vertices: the dash from 0.75 to 1.25 spans the corner at 1.
    const QList<QPolygonF> across = dashPolyline(path, dashed, 1.0);
    EXPECT_EQ(across[1].size(), 3);
}
