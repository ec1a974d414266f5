// The frontend's handling of curves, text and paper-space viewports.

#include "drawing_fixture.h"
#include "render/curves.h"
#include "render/aci_palette.h"
#include "render/layout_renderer.h"
#include "render/text_fonts.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace cadhost::render;
using namespace fixture;

TEST(Frontend, CurvesStayWithinTheChordTolerance)
{
    struct Case {
        const char* name;
        QPolygonF points;
        QPointF center;
        double radius;
    };
    const double tolerance = 0.01;
    const Case cases[] = {
        {"circle", arcPoints({5, 5}, 100, 0, 0, tolerance), {5, 5}, 100},
        {"quarter arc", arcPoints({0, 0}, 10, 0, M_PI / 2, tolerance), {0, 0}, 10},
        {"bulge 1 (half circle, counter-clockwise)", QPolygonF{QPointF(0, 0)} + bulgePoints({0, 0}, {2, 0}, 1.0, tolerance),
         {1, 0}, 1},
        {"bulge -0.5", QPolygonF{QPointF(0, 0)} + bulgePoints({0, 0}, {4, 0}, -0.5, tolerance), {2, -1.5}, 2.5},
    };
    for (const Case& c : cases) {
        ASSERT_GE(c.points.size(), 3) << c.name;
        for (qsizetype i = 1; i < c.points.size(); ++i) {
            const QPointF mid = (c.points[i - 1] + c.points[i]) / 2;
            const double onCircle = std::hypot(c.points[i].x() - c.center.x(), c.points[i].y() - c.center.y());
            const double sag = c.radius - std::hypot(mid.x() - c.center.x(), mid.y() - c.center.y());
            ASSERT_NEAR(onCircle, c.radius, 1e-9) << c.name;
            ASSERT_LE(sag, tolerance + 1e-9) << c.name;
        }
    }
    // A positive bulge runs counter-clockwise: from (0,0) to (2,0) below the chord.
    const QPolygonF half = bulgePoints({0, 0}, {2, 0}, 1.0, tolerance);
    EXPECT_LT(half[half.size() / 2].y(), -0.9);
    EXPECT_EQ(half.last(), QPointF(2, 0));
}

TEST(Frontend, TextIsNeverDroppedAndCodesAreTranslated)
{
    auto drawing = Drawing::createNew();
    TextStyle odd;
    odd.name = QStringLiteral("ODD");
    odd.fontFile = QStringLiteral("no-such-face.ttf");
    drawing->textStyles.push_back(odd);
    Entity text;
    text.geometry = Text{{0, 0, 0}, {}, 2.5, 0.0, 1.0, 0.0, QStringLiteral("ODD"), QStringLiteral("45%%d %%p0.1 %%c20")};
    Entity para;
    para.geometry = MText{{0, 20, 0}, {1, 0, 0}, 2.5, 0.0, 0.0, 1.0, 1, 1, QStringLiteral("Standard"),
                          QStringLiteral("{\\fArial|b1;Title}\\PSecond line\\~end")};
    drawing->modelSpace()->entities = {text, para};

    RenderOptions options;
    options.placement.paperMm = QSizeF(297, 210);
    const PlotPage page = renderLayout(*drawing, modelLayout(*drawing), options);
    QStringList runs;
    for (const TextRun* t : primitivesOf<TextRun>(page)) {
        runs << t->text;
        EXPECT_FALSE(t->fontFamily.isEmpty()) << "a stand-in face when the named one is missing";
        EXPECT_GT(t->heightMm, 0.0);
    }
    EXPECT_EQ(runs, (QStringList{QStringLiteral("45° ±0.1 ⌀20"), QStringLiteral("Title"),
                                 QStringLiteral("Second line\u00A0end")}));
}

TEST(Frontend, FontsPreferTheFaceThenMetricCompatibleStandIns)
{
    TextFonts fonts;
    TextStyle arial;
    arial.fontFile = QStringLiteral("arial.ttf");
    const FontChoice a = fonts.fontFor(&arial);
    EXPECT_TRUE(a.family == QLatin1String("Arial") || a.family == QLatin1String("Liberation Sans")) << a.family.toStdString();
    TextStyle shx;
    shx.fontFile = QStringLiteral("romans.shx");
    EXPECT_FALSE(fonts.fontFor(&shx).family.isEmpty());
    EXPECT_GT(fonts.textWidth(QStringLiteral("WIDE"), a, 10, 1.0), fonts.textWidth(QStringLiteral("WIDE"), a, 5, 1.0));
}

TEST(Frontend, ViewportsShowClippedModelSpace)
{
    auto drawing = Drawing::createNew();
    // Model space: a long line from x -1000 to 1000 along y = 0.
    drawing->modelSpace()->entities.push_back(line(-1000, 0, 1000, 0));
    // Sheet: its own viewport (id 1) and a 100 x 50 window onto model x -50..50 at scale 1.
    Block* sheet = drawing->findBlock(QStringLiteral("*Paper_Space"));
    ASSERT_NE(sheet, nullptr);
    Entity self, window;
    Viewport vp1;
    vp1.id = 1;
    vp1.status = 1;
    vp1.width = 420;
    vp1.height = 297;
    vp1.center = {210, 148.5, 0};
    vp1.viewHeight = 297;
    self.geometry = vp1;
    Viewport vp2;
    vp2.id = 2;
    vp2.status = 2;
    vp2.center = {150, 100, 0};
    vp2.width = 100;
    vp2.height = 50;
    vp2.viewCenter = {0, 0};
    vp2.viewHeight = 50;
    window.geometry = vp2;
    sheet->entities = {self, window, line(0, 0, 10, 0)};

    RenderOptions options;
    options.placement.paperMm = QSizeF(420, 297);
    options.placement.mmPerUnit = 1.0;
    options.placement.centered = false;
    options.area = PlotSettings::PlotType::Extents;
    const Layout* layout = drawing->findLayout(QStringLiteral("Layout1"));
    const PlotPage page = renderLayout(*drawing, *layout, options);

    // Sheet y = 100 lies at 297 - 100 = 197 mm from the top, x shifted by the extents' left (0).
    bool clipped = false;
    for (const Stroke* s : primitivesOf<Stroke>(page)) {
        if (s->points.size() == 2 && std::abs(s->points[0].y() - 197) < 1e-6
            && std::abs(std::abs(s->points[1].x() - s->points[0].x()) - 100) < 1e-6) {
            clipped = true;
            EXPECT_NEAR(std::min(s->points[0].x(), s->points[1].x()), 100, 1e-6);
        }
    }
    EXPECT_TRUE(clipped) << "the model line shows only across the viewport's 100 mm";
    EXPECT_NEAR(page.contentBounds().width(), 200, 1e-6) << "from the sheet's own line at 0 to the window's right edge";
}

TEST(Frontend, HatchesFillOrCarryTheirPatternInsideTheBoundary)
{
    auto drawing = Drawing::createNew();
    HatchPath square;
    square.flags = HatchPath::Polyline | HatchPath::External;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) {
        PolyVertex v;
        v.position = {x, y};
        square.vertices.push_back(v);
    }
    Hatch solid;
    solid.paths = {square};
    Hatch lines = solid;
    lines.solid = false;
    lines.patternName = QStringLiteral("ANSI31");
    HatchPatternLine family;
    family.angle = 0.0;
    family.base = {0.0, 0.5};
    family.offset = {0.0, 1.0};
    lines.patternLines = {family};
    Entity a, b;
    a.geometry = solid;
    b.geometry = lines;
    drawing->modelSpace()->entities = {a, b};

    RenderOptions options;
    options.placement.paperMm = QSizeF(100, 100);
    options.placement.mmPerUnit = 1.0;
    options.placement.centered = false;
    const PlotPage page = renderLayout(*drawing, modelLayout(*drawing), options);
    ASSERT_EQ(primitivesOf<Fill>(page).size(), 1u);
    EXPECT_EQ(primitivesOf<Fill>(page).front()->rings.front().size(), 5) << "the closed square, back to its start";
    const auto strokes = primitivesOf<Stroke>(page);
    ASSERT_EQ(strokes.size(), 10u) << "one line per unit of spacing, y = 0.5 ... 9.5";
    for (const Stroke* s : strokes) {
        EXPECT_NEAR(std::abs(s->points.last().x() - s->points.first().x()), 10.0, 1e-9);
        EXPECT_GE(s->points.first().y(), 90.0);
        EXPECT_LE(s->points.first().y(), 100.0);
    }
}

// A block that inserts itself, twice (a loop a damaged or hostile file can
// hold), is drawn once: the plot ends at once instead of multiplying.
TEST(Frontend, ABlockThatInsertsItselfIsDrawnOnce)
{
    std::shared_ptr<Drawing> d = Drawing::createNew();
    Block loop;
    loop.name = QStringLiteral("LOOP");
    loop.entities.push_back(line(0, 0, 10, 0));
    Entity again;
    Insert self;
    self.blockName = QStringLiteral("LOOP");
    self.insertion = {0, 1, 0};
    again.geometry = self;
    loop.entities.push_back(again);
    loop.entities.push_back(again);
    d->blocks.push_back(loop);
    Entity first = again;
    std::get<Insert>(first.geometry).insertion = {0, 0, 0};
    d->modelSpace()->entities.push_back(first);

    RenderOptions options;
    options.placement.paperMm = QSizeF(1000, 1000);
    options.placement.mmPerUnit = 1.0;
    const PlotPage page = renderLayout(*d, modelLayout(*d), options);
    EXPECT_EQ(primitivesOf<Stroke>(page).size(), 1u);
}

// Construction lines cross the whole paper, rays run from their base to its
// edge; neither widens the extents, which the line alone sets here.
TEST(Frontend, EndlessLinesPlotAcrossThePaperButHaveNoExtents)
{
    std::shared_ptr<Drawing> d = Drawing::createNew();
    d->modelSpace()->entities.push_back(line(0, 0, 100, 100));
    Entity across;
    XLine x;
    x.base = {50, 50, 0};
    x.direction = {1, 0, 0};
    across.geometry = x;
    d->modelSpace()->entities.push_back(across);
    Entity up;
    Ray r;
    r.base = {50, 50, 0};
    r.direction = {0, 1, 0};
    up.geometry = r;
    d->modelSpace()->entities.push_back(up);

    RenderOptions options;
    options.placement.paperMm = QSizeF(200, 200);
    options.placement.mmPerUnit = 1.0;
    EXPECT_EQ(plotArea(*d, modelLayout(*d), options), QRectF(0, 0, 100, 100));

    const PlotPage page = renderLayout(*d, modelLayout(*d), options);
    const QRectF paper = page.printableMm;
    bool horizontal = false, vertical = false;
    for (const Stroke* s : primitivesOf<Stroke>(page)) {
        const QPointF a = s->points.first(), b = s->points.last();
        if (std::abs(a.y() - b.y()) < 1e-6) {
            horizontal = true;
            EXPECT_NEAR(std::min(a.x(), b.x()), paper.left() - 0.5, 1e-6);
            EXPECT_NEAR(std::max(a.x(), b.x()), paper.right() + 0.5, 1e-6);
        } else if (std::abs(a.x() - b.x()) < 1e-6) {
            vertical = true;
            // The base sits at the paper's centre; the ray runs up, to the top edge.
            EXPECT_NEAR(std::max(a.y(), b.y()), paper.center().y(), 1e-6);
            EXPECT_NEAR(std::min(a.y(), b.y()), paper.top() - 0.5, 1e-6);
        }
    }
    EXPECT_TRUE(horizontal);
    EXPECT_TRUE(vertical);
}

// A multiline draws each element along its path at the element's offset on
// the miters; an element with breaks draws only the pieces between them, and
// a closed one returns to its first vertex.
TEST(Frontend, MultilineElementsRunAlongThePathAtTheirOffsets)
{
    auto vertex = [](double x, double y, QPointF direction, std::vector<std::vector<double>> params) {
        MLine::Vertex v;
        v.position = {x, y, 0};
        v.direction = {direction.x(), direction.y(), 0};
        v.miter = {0, 1, 0};
        v.elementParams = std::move(params);
        return v;
    };
    struct Case {
        const char* name;
        MLine line;
        std::vector<QLineF> expected; // in drawing units
    };
    MLine open;
    // Element 0 at +1 runs whole; element 1 at -1 is drawn from 2 to 4 and from 6 to the end.
    open.vertices = {vertex(0, 10, {1, 0}, {{1.0, 0.0}, {-1.0, 2.0, 4.0, 6.0}}),
                     vertex(10, 10, {1, 0}, {{1.0, 0.0}, {-1.0, 0.0}})};
    MLine closed;
    closed.flags = MLine::Closed;
    closed.vertices = {vertex(0, 0, {1, 0}, {{0.0}}), vertex(10, 0, {0, 1}, {{0.0}}),
                       vertex(10, 10, {-1, -1}, {{0.0}})};
    const Case cases[] = {
        {"open, with breaks", open,
         {QLineF(0, 11, 10, 11), QLineF(2, 9, 4, 9), QLineF(6, 9, 10, 9)}},
        {"closed", closed, {QLineF(0, 0, 10, 0), QLineF(10, 0, 10, 10), QLineF(10, 10, 0, 0)}},
    };
    for (const Case& c : cases) {
        std::shared_ptr<Drawing> d = Drawing::createNew();
        Entity e;
        e.geometry = c.line;
        d->modelSpace()->entities.push_back(e);
        RenderOptions options;
        options.placement.paperMm = QSizeF(1000, 1000);
        options.placement.mmPerUnit = 1.0;
        options.area = PlotSettings::PlotType::Window;
        options.window = QRectF(0, 0, 100, 100);
        options.placement.centered = false;
        const PlotPage page = renderLayout(*d, modelLayout(*d), options);
        // The window's corner (0, 0) lands at the paper's bottom left; y runs down.
        std::vector<QLineF> drawn;
        for (const Stroke* s : primitivesOf<Stroke>(page)) {
            const QPointF a = s->points.first(), b = s->points.last();
            drawn.emplace_back(a.x(), page.paperMm.height() - a.y(), b.x(), page.paperMm.height() - b.y());
        }
        ASSERT_EQ(drawn.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_NEAR(drawn[i].x1(), c.expected[i].x1(), 1e-6) << c.name << " piece " << i;
            EXPECT_NEAR(drawn[i].y1(), c.expected[i].y1(), 1e-6) << c.name << " piece " << i;
            EXPECT_NEAR(drawn[i].x2(), c.expected[i].x2(), 1e-6) << c.name << " piece " << i;
            EXPECT_NEAR(drawn[i].y2(), c.expected[i].y2(), 1e-6) << c.name << " piece " << i;
        }
    }
}

// The multiline's style colours its elements (by block: the multiline's own
// colour), fills between the outermost ones, and caps the ends: a line at
// the start, a half circle bulging outwards at the end.
TEST(Frontend, MultilineStylesColourFillAndCapTheElements)
{
    std::shared_ptr<Drawing> d = Drawing::createNew();
    MLineStyle wall;
    wall.name = QStringLiteral("WALL");
    wall.flags = MLineStyle::Fill | MLineStyle::StartSquareCap | MLineStyle::EndRoundCap;
    wall.fillColor = Color{3, {}};
    wall.elements = {{1.0, Color{1, {}}, {}}, {-1.0, Color{Color::kByBlock, {}}, {}}};
    d->mlineStyles.push_back(wall);
    MLine m;
    m.style = QStringLiteral("wall");
    for (double x : {0.0, 10.0}) {
        MLine::Vertex v;
        v.position = {x, 10, 0};
        v.direction = {1, 0, 0};
        v.miter = {0, 1, 0};
        v.elementParams = {{1.0}, {-1.0}};
        m.vertices.push_back(v);
    }
    Entity e = withColor(Entity{}, 5);
    e.geometry = m;
    d->modelSpace()->entities.push_back(e);

    RenderOptions options;
    options.placement.paperMm = QSizeF(1000, 1000);
    options.placement.mmPerUnit = 1.0;
    options.placement.centered = false;
    options.area = PlotSettings::PlotType::Window;
    options.window = QRectF(0, 0, 100, 100);
    const PlotPage page = renderLayout(*d, modelLayout(*d), options);
    const double top = page.paperMm.height();

    const auto fills = primitivesOf<Fill>(page);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->color, aciColor(3));
    EXPECT_EQ(fills[0]->rings.size(), 1);
    EXPECT_EQ(fills[0]->rings[0].size(), 4);

    bool red = false, blue = false, startCap = false, endCap = false;
    for (const Stroke* s : primitivesOf<Stroke>(page)) {
        const QPointF a(s->points.first().x(), top - s->points.first().y());
        const QPointF b(s->points.last().x(), top - s->points.last().y());
        if (s->points.size() == 2 && std::abs(a.y() - 11) < 1e-6 && std::abs(b.y() - 11) < 1e-6) {
            red = true;
            EXPECT_EQ(s->color, aciColor(1));
        } else if (s->points.size() == 2 && std::abs(a.y() - 9) < 1e-6 && std::abs(b.y() - 9) < 1e-6) {
            blue = true;
            EXPECT_EQ(s->color, aciColor(5)) << "by block: the multiline's colour";
        } else if (s->points.size() == 2 && std::abs(a.x()) < 1e-6 && std::abs(b.x()) < 1e-6) {
            startCap = true;
        } else if (s->points.size() > 2) {
            endCap = true;
            double right = 0;
            for (const QPointF& p : s->points)
                right = std::max(right, p.x());
            EXPECT_NEAR(right, 11.0, 0.05) << "the half circle bulges beyond the end";
        }
    }
    EXPECT_TRUE(red && blue && startCap && endCap);
}
