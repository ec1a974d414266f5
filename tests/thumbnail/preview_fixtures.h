#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace tessaro::testing {

// A picture as drawing files store it: a bitmap without its file header.
QByteArray bareBitmap(const QImage& image);
QByteArray pngBytes(const QImage& image);
// A small picture with a distinct colour in each corner.
QImage cornerImage(int width, int height);

// The width and height that a stored picture's own header states.
QSize statedSize(const QByteArray& picture);

struct ImageEntry {
    quint8 code; // 2 bitmap, 3 metafile, 6 PNG
    QByteArray data;
};
// A DWG file of the given release whose header points to an image block with
// these entries; the rest of the file is filler.
QByteArray dwgWithImageBlock(const QByteArray& release, const QList<ImageEntry>& entries);

// An ASCII DXF file with a short header section and, unless picture is empty,
// a THUMBNAILIMAGE section with the picture as group 310 lines.
QByteArray dxfWithPicture(const QByteArray& picture, const QByteArray& lineEnd = "\r\n");

QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes);

} // namespace tessaro::testing
