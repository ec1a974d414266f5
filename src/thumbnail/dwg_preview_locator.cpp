#include "thumbnail/dwg_preview_locator.h"

#include <QIODevice>
#include <QtEndian>

namespace tessaro::thumbnail {

namespace {

// The 16 bytes that open every image data block.
const QByteArray imageBlockSentinel = QByteArray::fromHex("1F256D07D43628289D57CA3F9D44102B");

// Offset of the image block's file position in the header, the same from R13 on.
constexpr qint64 imageBlockAddressOffset = 0x0D;

// Entry codes in the block's directory.
constexpr quint8 entryBitmap = 2;
constexpr quint8 entryPng = 6;

constexpr int entrySize = 9; // code byte, start, size
constexpr int maxEntries = 16;
constexpr qint64 maxPictureBytes = 32 * 1024 * 1024;

// Release numbers: AC1012 is R13, the first release with an image block.
constexpr int firstImageBlockRelease = 1012;

QByteArray readAt(QIODevice& file, qint64 offset, qint64 length)
{
    if (offset < 0 || length < 0 || offset + length > file.size() || !file.seek(offset))
        return {};
    QByteArray bytes = file.read(length);
    return bytes.size() == length ? bytes : QByteArray();
}

} // namespace

bool isDwgWithImageBlock(const QByteArray& firstBytes)
{
    if (firstBytes.size() < 6 || !firstBytes.startsWith("AC"))
        return false;
    bool isNumber = false;
    const int release = firstBytes.mid(2, 4).toInt(&isNumber);
    return isNumber && release >= firstImageBlockRelease;
}

std::optional<EmbeddedPreview> findDwgPreview(QIODevice& file)
{
    const QByteArray header = readAt(file, 0, imageBlockAddressOffset + 4);
    if (header.isEmpty() || !isDwgWithImageBlock(header))
        return std::nullopt;
    const qint64 blockStart = qFromLittleEndian<quint32>(header.constData() + imageBlockAddressOffset);

    // Sentinel, overall size (4 bytes), entry count (1 byte).
    const QByteArray blockHead = readAt(file, blockStart, imageBlockSentinel.size() + 5);
    if (blockHead.isEmpty() || !blockHead.startsWith(imageBlockSentinel))
        return std::nullopt;
    const int entryCount = quint8(blockHead.at(blockHead.size() - 1));
    if (entryCount == 0 || entryCount > maxEntries)
        return std::nullopt;
    const QByteArray directory = readAt(file, blockStart + blockHead.size(), qint64(entryCount) * entrySize);
    if (directory.isEmpty())
        return std::nullopt;

    std::optional<EmbeddedPreview> bitmap;
    for (int i = 0; i < entryCount; ++i) {
        const char* entry = directory.constData() + i * entrySize;
        const quint8 code = quint8(entry[0]);
        if (code != entryBitmap && code != entryPng)
            continue;
        const qint64 start = qFromLittleEndian<quint32>(entry + 1);
        const qint64 size = qFromLittleEndian<quint32>(entry + 5);
        if (size == 0 || size > maxPictureBytes)
            continue;
        QByteArray data = readAt(file, start, size);
        PreviewEncoding encoding;
        if (data.isEmpty() || !detectPreviewEncoding(data, &encoding))
            continue;
        if (encoding == PreviewEncoding::Png)
            return EmbeddedPreview{encoding, data};
        if (!bitmap)
            bitmap = EmbeddedPreview{encoding, data};
    }
    return bitmap;
}

} // namespace tessaro::thumbnail
