#pragma once
#include <QByteArray>
#include <QImage>

namespace tessaro::thumbnail {

// How the picture inside a drawing file is encoded.
enum class PreviewEncoding {
    Bitmap, // a device-independent bitmap: info header, colour table, pixels (no file header)
    Png,
};

// The preview picture exactly as the drawing file stores it.
struct EmbeddedPreview {
    PreviewEncoding encoding = PreviewEncoding::Bitmap;
    QByteArray data;
};

// Tells the encoding from the first bytes of a stored picture; false when they
// are neither a bitmap info header nor a PNG signature.
bool detectPreviewEncoding(const QByteArray& data, PreviewEncoding* encoding);

// Decodes a stored picture; a null image when the data is damaged.
QImage decodePreview(const EmbeddedPreview& preview);

} // namespace tessaro::thumbnail
