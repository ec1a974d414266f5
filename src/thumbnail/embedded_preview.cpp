#include "thumbnail/embedded_preview.h"

#include <QtEndian>

namespace tessaro::thumbnail {

namespace {

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

// Info header sizes written by the platform's bitmap APIs (plain, v4, v5).
constexpr quint32 plainInfoHeader = 40;
constexpr quint32 v4InfoHeader = 108;
constexpr quint32 v5InfoHeader = 124;

constexpr quint32 compressionNone = 0;
constexpr quint32 compressionBitFields = 3;

// Larger pictures than this are not previews; treating them as damaged keeps a
// bad header from asking for gigabytes.
constexpr qint64 maxPixels = 16 * 1024 * 1024;

quint32 u32At(const QByteArray& data, int offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

qint32 i32At(const QByteArray& data, int offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

quint16 u16At(const QByteArray& data, int offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

// Puts the 14-byte file header in front of a bare bitmap so that the image
// reader accepts it; empty when the info header does not add up.
QByteArray bitmapFileFromBareBitmap(const QByteArray& bare)
{
    if (bare.size() < int(plainInfoHeader))
        return {};
    const quint32 headerSize = u32At(bare, 0);
    if (headerSize != plainInfoHeader && headerSize != v4InfoHeader && headerSize != v5InfoHeader)
        return {};
    if (bare.size() < int(headerSize))
        return {};
    const qint64 width = i32At(bare, 4);
    const qint64 height = qAbs(qint64(i32At(bare, 8)));
    const quint16 bitsPerPixel = u16At(bare, 14);
    const quint32 compression = u32At(bare, 16);
    const quint32 coloursUsed = u32At(bare, 32);
    if (width <= 0 || height <= 0 || width * height > maxPixels)
        return {};
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16
        && bitsPerPixel != 24 && bitsPerPixel != 32)
        return {};

    qint64 colourTableBytes = 0;
    if (bitsPerPixel <= 8) {
        const qint64 colours = coloursUsed != 0 ? qint64(coloursUsed) : (qint64(1) << bitsPerPixel);
        if (colours > 256)
            return {};
        colourTableBytes = colours * 4;
    } else if (compression == compressionBitFields && headerSize == plainInfoHeader) {
        colourTableBytes = 12; // the three colour masks follow the plain header
    }
    const qint64 pixelOffset = qint64(headerSize) + colourTableBytes;
    if (compression == compressionNone || compression == compressionBitFields) {
        const qint64 rowBytes = ((width * bitsPerPixel + 31) / 32) * 4;
        if (pixelOffset + rowBytes * height > bare.size())
            return {};
    } else if (pixelOffset >= bare.size()) {
        return {};
    }

    constexpr int fileHeaderSize = 14;
    QByteArray file(fileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(fileHeaderSize + bare.size()), file.data() + 2);
    qToLittleEndian<quint32>(quint32(fileHeaderSize + pixelOffset), file.data() + 10);
    file.append(bare);
    return file;
}

} // namespace

bool detectPreviewEncoding(const QByteArray& data, PreviewEncoding* encoding)
{
    if (data.startsWith(pngSignature)) {
        *encoding = PreviewEncoding::Png;
        return true;
    }
    if (data.size() >= 4) {
        const quint32 headerSize = u32At(data, 0);
        if (headerSize == plainInfoHeader || headerSize == v4InfoHeader || headerSize == v5InfoHeader) {
            *encoding = PreviewEncoding::Bitmap;
            return true;
        }
    }
    return false;
}

QImage decodePreview(const EmbeddedPreview& preview)
{
    if (preview.encoding == PreviewEncoding::Png) {
        if (!preview.data.startsWith(pngSignature))
            return {};
        return QImage::fromData(preview.data, "PNG");
    }
    const QByteArray file = bitmapFileFromBareBitmap(preview.data);
    if (file.isEmpty())
        return {};
    return QImage::fromData(file, "BMP");
}

} // namespace tessaro::thumbnail
