#include "preview_fixtures.h"
#include "thumbnail/drawing_thumbnail.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaro::testing;
using tessaro::thumbnail::DrawingThumbnail;

namespace {

class DrawingThumbnailWidget : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DrawingThumbnail widget;
    QString withPreview = writeFile(dir.path(), "with.dxf", dxfWithPicture(bareBitmap(cornerImage(30, 20))));
    QString withoutPreview = writeFile(dir.path(), "without.dxf", dxfWithPicture({}));
};

} // namespace

TEST_F(DrawingThumbnailWidget, ShowsThePreviewScaledToFitAndCentred)
{
    widget.resize(120, 120);
    widget.setProperty("DwgFileName", withPreview);
    EXPECT_EQ(widget.property("DwgFileName").toString(), withPreview);
    EXPECT_EQ(widget.image().size(), QSize(30, 20));

    const QImage shown = widget.grab().toImage();
    // 30 x 20 fitted into 120 x 120 is 120 x 80, with 20 pixels left above and below.
    EXPECT_EQ(QColor(shown.pixel(60, 60)), QColor(Qt::white));
    EXPECT_NE(QColor(shown.pixel(60, 5)), QColor(Qt::white));
    EXPECT_EQ(QColor(shown.pixel(1, 21)), QColor(Qt::red));
}

TEST_F(DrawingThumbnailWidget, BlankAndSilentWithoutAPreview)
{
    widget.setDrawingFileName(withPreview);
    for (const QString& path : {withoutPreview, dir.path() + "/absent.dwg", QString()}) {
        widget.setDrawingFileName(path);
        EXPECT_EQ(widget.drawingFileName(), path);
        EXPECT_TRUE(widget.image().isNull());
        widget.grab(); // paints without an image
    }
}

TEST_F(DrawingThumbnailWidget, HintIsTheHoverText)
{
    widget.setHint(withPreview);
    EXPECT_EQ(widget.toolTip(), withPreview);
    EXPECT_EQ(widget.hint(), withPreview);
    widget.setHint({});
    EXPECT_TRUE(widget.toolTip().isEmpty());
}
