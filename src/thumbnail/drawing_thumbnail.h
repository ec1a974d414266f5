#pragma once
#include "app/preview_target.h"

#include <QImage>
#include <QWidget>

namespace tessaro::thumbnail {

// Shows the preview that a drawing file carries, scaled to fit and centred.
// Setting DwgFileName reads the preview at once; a file without one, a damaged
// or missing file, or an empty name leave the widget blank without a word. The
// hint is the widget's hover text.
class DrawingThumbnail : public QWidget, public PreviewTarget {
    Q_OBJECT
    Q_PROPERTY(QString DwgFileName READ drawingFileName WRITE setDrawingFileName)

public:
    explicit DrawingThumbnail(QWidget* parent = nullptr);

    QString drawingFileName() const override;
    QString hint() const override;
    void setDrawingFileName(const QString& path) override;
    void setHint(const QString& text) override;

    // The preview shown, a null image when the widget is blank.
    const QImage& image() const { return image_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString fileName_;
    QImage image_;
};

} // namespace tessaro::thumbnail
