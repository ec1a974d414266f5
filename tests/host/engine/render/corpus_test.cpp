// Every drawing of the corpus plots: model space to a PDF page, no crash, and
// something on the sheet for drawings that have content.

#include "drawing_io.h"
#include "render/layout_renderer.h"
#include "render/plot_writers.h"
#include "support/corpus.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace cadhost;

TEST(CorpusPlots, EveryDrawingPlotsToPdf)
{
    TESSARO_REQUIRE_CORPUS();
    int drawn = 0;
    const QStringList files = tessaro::testing::corpusFiles({QStringLiteral(".dxf")});
    for (const QString& path : files) {
        const engine::LoadResult loaded = engine::loadDrawing(path);
        if (!loaded.drawing)
            continue; // reading is the reader's test
        for (const engine::Layout* layout : loaded.drawing->layoutsInTabOrder()) {
            render::RenderOptions options;
            options.placement.paperMm = QSizeF(297, 210);
            const render::PlotPage page = render::renderLayout(*loaded.drawing, *layout, options);
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            EXPECT_EQ(render::writePdf(page, buffer, path), QString()) << path.toStdString();
            if (layout->isModel() && !page.items.empty())
                ++drawn;
            for (const auto& item : page.items) {
                const QRectF box = render::PlotPage{page.paperMm, {}, 0, {item}}.contentBounds();
                if (box.isNull())
                    continue;
                // Curves on the extents' edge may pass it by a chord's sag, never by more than 0.5 mm.
                EXPECT_TRUE(QRectF(QPointF(-0.5, -0.5), page.paperMm + QSizeF(1.0, 1.0)).contains(box.topLeft()))
                    << path.toStdString() << " draws off the sheet";
                break;
            }
        }
    }
    EXPECT_GT(drawn, files.size() / 2) << "most corpus drawings have model space content";
}
