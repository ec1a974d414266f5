#include "preview_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>

namespace tessaro::testing {

QByteArray bareBitmap(const QImage& image)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return file.mid(14);
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return file;
}

QImage cornerImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(width - 1, 0, qRgb(0, 255, 0));
    image.setPixel(0, height - 1, qRgb(0, 0, 255));
    image.setPixel(width - 1, height - 1, qRgb(0, 0, 0));
    return image;
}

QSize statedSize(const QByteArray& picture)
{
    if (picture.startsWith("\x89PNG") && picture.size() >= 24)
        return {int(qFromBigEndian<quint32>(picture.constData() + 16)),
                int(qFromBigEndian<quint32>(picture.constData() + 20))};
    if (picture.size() >= 12)
        return {qFromLittleEndian<qint32>(picture.constData() + 4),
                qAbs(qFromLittleEndian<qint32>(picture.constData() + 8))};
    return {};
}

QByteArray dwgWithImageBlock(const QByteArray& release, const QList<ImageEntry>& entries)
{
    constexpr int blockStart = 0x100;
    QByteArray file = release;
    file.append(QByteArray(blockStart - file.size(), '\0'));
    const int directoryEnd = blockStart + 16 + 4 + 1 + 9 * int(entries.size());

    QByteArray directory;
    QByteArray pictures;
    for (const ImageEntry& entry : entries) {
        char fields[9];
        fields[0] = char(entry.code);
        qToLittleEndian<quint32>(quint32(directoryEnd + pictures.size()), fields + 1);
        qToLittleEndian<quint32>(quint32(entry.data.size()), fields + 5);
        directory.append(fields, 9);
        pictures.append(entry.data);
    }
    file.append(QByteArray::fromHex("1F256D07D43628289D57CA3F9D44102B"));
    char sizeAndCount[5];
    qToLittleEndian<quint32>(quint32(1 + directory.size() + pictures.size()), sizeAndCount);
    sizeAndCount[4] = char(entries.size());
    file.append(sizeAndCount, 5);
    file.append(directory);
    file.append(pictures);
    file.append(QByteArray::fromHex("E0DA92F82BC9D7D762A835C062BBEFD4"));
    file.append(QByteArray(512, '\x55'));
    qToLittleEndian<quint32>(quint32(blockStart), file.data() + 0x0D);
    return file;
}

QByteArray dxfWithPicture(const QByteArray& picture, const QByteArray& lineEnd)
{
    QList<QByteArray> lines{"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015",
                            "  0", "ENDSEC"};
    if (!picture.isEmpty()) {
        lines << "  0" << "SECTION" << "  2" << "THUMBNAILIMAGE" << " 90" << QByteArray::number(picture.size());
        const QByteArray hex = picture.toHex().toUpper();
        for (int at = 0; at < hex.size(); at += 254)
            lines << "310" << hex.mid(at, 254);
        lines << "  0" << "ENDSEC";
    }
    lines << "  0" << "EOF";
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + lineEnd;
    return text;
}

QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

} // namespace tessaro::testing
