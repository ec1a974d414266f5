#include "preview_fixtures.h"
#include "support/corpus.h"
#include "thumbnail/dwg_preview_locator.h"
#include "thumbnail/dxf_preview_locator.h"
#include "thumbnail/preview_reader.h"

#include <QBuffer>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <optional>

#include <gtest/gtest.h>

using namespace tessaro::testing;
using tessaro::thumbnail::decodePreview;
using tessaro::thumbnail::PreviewEncoding;
using tessaro::thumbnail::readEmbeddedPreview;
using tessaro::thumbnail::readPreviewImage;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void expectSamePixels(const QImage& actual, const QImage& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (const QPoint p : {QPoint(0, 0), QPoint(expected.width() - 1, 0), QPoint(0, expected.height() - 1),
                           QPoint(expected.width() - 1, expected.height() - 1), QPoint(1, 1)})
        EXPECT_EQ(QColor(actual.pixel(p)), QColor(expected.pixel(p))) << p.x() << "," << p.y();
}

// A file in memory that counts the bytes taken from it.
class CountingBuffer : public QBuffer {
public:
    explicit CountingBuffer(const QByteArray& bytes)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
    qint64 bytesTaken = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = QBuffer::readData(data, maxSize);
        bytesTaken += qMax<qint64>(n, 0);
        return n;
    }
};

class PreviewReader : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

} // namespace

TEST_F(PreviewReader, EveryCorpusPreviewDecodesToItsStatedSize)
{
    TESSARO_REQUIRE_CORPUS();
    int previews = 0;
    for (const QString& path : corpusFiles({".dwg", ".dxf"})) {
        const auto preview = readEmbeddedPreview(path);
        if (!preview)
            continue;
        ++previews;
        const QImage image = decodePreview(*preview);
        ASSERT_FALSE(image.isNull()) << path.toStdString();
        EXPECT_EQ(image.size(), statedSize(preview->data)) << path.toStdString();
    }
    EXPECT_GT(previews, 0);
}

TEST_F(PreviewReader, CorpusDrawingsYieldThePreviewTheyCarry)
{
    TESSARO_REQUIRE_CORPUS();
    struct Case {
        const char* file;
        std::optional<PreviewEncoding> expected;
    };
    const Case cases[] = {
        {"dwg/2000/Arc.dwg", PreviewEncoding::Bitmap},
        {"dwg/2004/Text.dwg", PreviewEncoding::Bitmap},
        {"dwg/2007/Helix.dwg", PreviewEncoding::Bitmap},
        {"dwg/2010/circle.dwg", PreviewEncoding::Bitmap},
        {"dwg/2013/Spline.dwg", PreviewEncoding::Png},
        {"dwg/example_2018.dwg", PreviewEncoding::Png},
        {"dwg/sample_2000.dwg", PreviewEncoding::Bitmap},
        {"dwg/2000/PolyLine3D.dxf", PreviewEncoding::Bitmap},
        // An image block with no entries at all.
        {"dwg/2000/PolyLine2D.dwg", std::nullopt},
        // An image block with the header entry only.
        {"dwg/2018/Line.dwg", std::nullopt},
        // Releases before R13 keep no preview.
        {"dwg/r11/ACEB10.dwg", std::nullopt},
        {"dwg/r2.10/block.dwg", std::nullopt},
        // A THUMBNAILIMAGE section whose bytes are not a picture.
        {"dwg/sample_2000.dxf", std::nullopt},
        {"dwg/example_2000.dxf", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString path = corpusDir() + "/" + c.file;
        if (!QFile::exists(path))
            continue;
        SCOPED_TRACE(c.file);
        const auto preview = readEmbeddedPreview(path);
        ASSERT_EQ(preview.has_value(), c.expected.has_value());
        if (preview) {
            EXPECT_EQ(preview->encoding, *c.expected);
            EXPECT_FALSE(decodePreview(*preview).isNull());
        }
    }
}

TEST_F(PreviewReader, EveryDrawingOfTheReleaseFoldersCarriesAPreview)
{
    TESSARO_REQUIRE_CORPUS();
    for (const char* release : {"2000", "2004", "2007", "2010", "2013"}) {
        const QDir folder(corpusDir() + "/dwg/" + release);
        for (const QString& name : folder.entryList({"*.dwg"}, QDir::Files)) {
            if (name == "PolyLine2D.dwg")
                continue;
            EXPECT_FALSE(readPreviewImage(folder.filePath(name)).isNull()) << release << "/" << name.toStdString();
        }
    }
}

TEST_F(PreviewReader, TruncatedCorpusFilesYieldNothing)
{
    TESSARO_REQUIRE_CORPUS();
    for (const char* name : {"dwg/2000/Arc.dwg", "dwg/2013/Arc.dwg", "dwg/2000/PolyLine3D.dxf"}) {
        const QByteArray whole = readAll(corpusDir() + "/" + name);
        if (whole.isEmpty())
            continue;
        const auto preview = readEmbeddedPreview(corpusDir() + "/" + name);
        ASSERT_TRUE(preview);
        // DWG files hold the picture as it is, DXF files as hexadecimal text
        // that the end of the section follows.
        const bool isDxf = QString(name).endsWith(".dxf");
        const qsizetype pictureAt =
            isDxf ? whole.indexOf(preview->data.left(16).toHex().toUpper()) : whole.indexOf(preview->data);
        ASSERT_GE(pictureAt, 0);
        const qsizetype pictureEnd = isDxf ? whole.lastIndexOf("ENDSEC") : pictureAt + preview->data.size();
        // Cut inside the header, the image block's directory, before and
        // inside the picture, and just before its last byte.
        for (qsizetype cut : {qsizetype(8), qsizetype(0x16), pictureAt - 5, (pictureAt + pictureEnd) / 2,
                              pictureEnd - 1}) {
            SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
            const QString path = writeFile(dir.path(), "cut.bin", whole.left(cut));
            EXPECT_FALSE(readEmbeddedPreview(path).has_value());
            EXPECT_TRUE(readPreviewImage(path).isNull());
        }
    }
}

TEST_F(PreviewReader, HandMadeDxfPreviewIsReadWithEitherLineEnd)
{
    const QImage image = cornerImage(12, 7);
    for (const QByteArray& lineEnd : {QByteArray("\r\n"), QByteArray("\n")}) {
        const QString path = writeFile(dir.path(), "small.dxf", dxfWithPicture(bareBitmap(image), lineEnd));
        const auto preview = readEmbeddedPreview(path);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->encoding, PreviewEncoding::Bitmap);
        expectSamePixels(decodePreview(*preview), image);
    }
}

TEST_F(PreviewReader, DxfPreviewMayBePng)
{
    const QImage image = cornerImage(40, 30);
    const QString path = writeFile(dir.path(), "png.dxf", dxfWithPicture(pngBytes(image)));
    expectSamePixels(readPreviewImage(path), image);
}

TEST_F(PreviewReader, DamagedDxfPreviewsYieldNothing)
{
    const QByteArray picture = bareBitmap(cornerImage(20, 10));
    const QByteArray good = dxfWithPicture(picture);
    const qsizetype firstHexLine = good.indexOf("310\r\n") + 5;
    struct Case {
        const char* what;
        QByteArray text;
    };
    QByteArray oddHex = good;
    oddHex.insert(firstHexLine, "A");
    QByteArray notHex = good;
    notHex[firstHexLine + 2] = 'G';
    QByteArray moreDeclared = good;
    moreDeclared.replace(QByteArray(" 90\r\n") + QByteArray::number(picture.size()),
                         QByteArray(" 90\r\n") + QByteArray::number(picture.size() + 100));
    QByteArray notAPicture = dxfWithPicture(QByteArray(64, '\x6B'));
    QByteArray badHeader = dxfWithPicture(QByteArray(picture).replace(4, 4, QByteArray::fromHex("FFFFFF7F")));
    const Case cases[] = {
        {"no thumbnail section", dxfWithPicture({})},
        {"cut inside the hex lines", good.left(firstHexLine + 100)},
        {"cut before ENDSEC", good.left(good.lastIndexOf("ENDSEC"))},
        {"odd count of hex digits", oddHex},
        {"a letter that is no hex digit", notHex},
        {"fewer bytes than declared", moreDeclared},
        {"bytes that are no picture", notAPicture},
        {"a bitmap header stating an absurd width", badHeader},
        {"binary DXF", QByteArray("AutoCAD Binary DXF\r\n\x1a\0", 22) + good},
        {"empty file", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(dir.path(), "damaged.dxf", c.text);
        EXPECT_TRUE(readPreviewImage(path).isNull());
    }
}

TEST_F(PreviewReader, DwgImageBlockEntriesArePicked)
{
    const QImage image = cornerImage(16, 9);
    const QImage other = cornerImage(8, 8);
    const QByteArray headerEntry(80, '\0');
    const QByteArray metafile = QByteArray::fromHex("0100090000") + QByteArray(40, '\0');
    struct Case {
        const char* what;
        QByteArray release;
        QList<ImageEntry> entries;
        std::optional<QSize> expected;
    };
    const Case cases[] = {
        {"bitmap of R13", "AC1012", {{1, headerEntry}, {2, bareBitmap(image)}}, image.size()},
        {"bitmap of R14", "AC1014", {{1, headerEntry}, {2, bareBitmap(image)}, {3, metafile}}, image.size()},
        {"PNG after a bitmap wins", "AC1027", {{2, bareBitmap(other)}, {6, pngBytes(image)}}, image.size()},
        {"PNG before a bitmap wins", "AC1032", {{6, pngBytes(image)}, {2, bareBitmap(other)}}, image.size()},
        {"metafile only", "AC1015", {{1, headerEntry}, {3, metafile}}, std::nullopt},
        {"header entry only", "AC1032", {{1, headerEntry}}, std::nullopt},
        {"no entries", "AC1015", {}, std::nullopt},
        {"damaged bitmap", "AC1015", {{2, bareBitmap(image).left(30)}}, std::nullopt},
        {"release without image block", "AC1009", {{2, bareBitmap(image)}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(dir.path(), "made.dwg", dwgWithImageBlock(c.release, c.entries));
        const QImage read = readPreviewImage(path);
        ASSERT_EQ(!read.isNull(), c.expected.has_value());
        if (c.expected)
            expectSamePixels(read, image);
    }
}

TEST_F(PreviewReader, DwgHeaderPointingAstrayYieldsNothing)
{
    const QByteArray good = dwgWithImageBlock("AC1015", {{2, bareBitmap(cornerImage(4, 4))}});
    for (quint32 address : {0u, 0x0Fu, 0x101u, quint32(good.size() - 4), 0xFFFFFFF0u}) {
        QByteArray bytes = good;
        qToLittleEndian<quint32>(address, bytes.data() + 0x0D);
        const QString path = writeFile(dir.path(), "astray.dwg", bytes);
        EXPECT_TRUE(readPreviewImage(path).isNull()) << address;
    }
    // An entry whose picture would run past the end of the file.
    QByteArray bytes = good;
    const qsizetype sizeField = 0x100 + 16 + 4 + 1 + 5;
    qToLittleEndian<quint32>(quint32(good.size()), bytes.data() + sizeField);
    EXPECT_TRUE(readPreviewImage(writeFile(dir.path(), "long.dwg", bytes)).isNull());
}

TEST_F(PreviewReader, MissingOrForeignFilesYieldNothing)
{
    EXPECT_FALSE(readEmbeddedPreview({}).has_value());
    EXPECT_FALSE(readEmbeddedPreview(dir.path() + "/absent.dwg").has_value());
    EXPECT_FALSE(readEmbeddedPreview(dir.path()).has_value());
    const QString png = writeFile(dir.path(), "picture.dwg", pngBytes(cornerImage(4, 4)));
    EXPECT_FALSE(readEmbeddedPreview(png).has_value());
}

TEST_F(PreviewReader, ReadsOnlyTheBytesThatHoldThePreview)
{
    const QByteArray picture = bareBitmap(cornerImage(64, 48));
    constexpr qsizetype drawingBytes = 24 * 1024 * 1024;

    // The image block sits near the start of a DWG file.
    CountingBuffer dwg(dwgWithImageBlock("AC1015", {{2, picture}}) + QByteArray(drawingBytes, '\x11'));
    ASSERT_TRUE(tessaro::thumbnail::findDwgPreview(dwg));
    EXPECT_LT(dwg.bytesTaken, picture.size() + 64 * 1024);

    // The THUMBNAILIMAGE section ends a DXF file, after the drawing.
    QByteArray drawing;
    while (drawing.size() < drawingBytes)
        drawing += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n1.0\r\n 20\r\n2.0\r\n 11\r\n3.0\r\n 21\r\n4.0\r\n";
    QByteArray dxf = dxfWithPicture(picture);
    dxf.insert(dxf.indexOf("  0\r\nSECTION\r\n  2\r\nTHUMBNAILIMAGE"),
               "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + drawing + "  0\r\nENDSEC\r\n");
    CountingBuffer withPreview(dxf);
    ASSERT_TRUE(tessaro::thumbnail::findDxfPreview(withPreview));
    EXPECT_LT(withPreview.bytesTaken, 3 * picture.size() + 192 * 1024);

    // Without the section only a bounded tail of the file is looked at, even
    // when the drawing's last section is longer than that.
    CountingBuffer withoutPreview("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + drawing + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    EXPECT_FALSE(tessaro::thumbnail::findDxfPreview(withoutPreview));
    EXPECT_LT(withoutPreview.bytesTaken, 9 * 1024 * 1024);
}
