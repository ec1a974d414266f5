// Opening DWG files through the format dispatch, and refusing to save them.

#include "drawing_io.h"
#include "dwg/dwg_reader.h"
#include "support/corpus.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadhost::engine {
namespace {

QByteArray digestOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString corpusDrawing(const QString& relative)
{
    return tessaro::testing::corpusDir() + "/dwg/" + relative;
}

TEST(DwgOpenSave, OpensThroughTheDispatchAndRefusesToSaveOverTheFile)
{
    TESSARO_REQUIRE_CORPUS();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath("circle.dwg");
    ASSERT_TRUE(QFile::copy(corpusDrawing("2004/circle.dwg"), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = digestOf(copy);

    LoadResult loaded = loadDrawing(copy);
    ASSERT_TRUE(loaded.drawing) << loaded.error.toStdString();
    EXPECT_EQ(loaded.drawing->sourceFormat, SourceFormat::Dwg);
    EXPECT_EQ(loaded.drawing->header.version, "AC1018");
    ASSERT_TRUE(loaded.drawing->modelSpace());

    const QString error = saveDrawing(*loaded.drawing, copy);
    EXPECT_TRUE(error.startsWith("Saving drawings in DWG format is not supported yet; ")) << error.toStdString();
    EXPECT_TRUE(error.contains(copy));
    EXPECT_EQ(digestOf(copy), before);
}

TEST(DwgOpenSave, ADrawingReadFromDwgCanBeSavedAsDxf)
{
    TESSARO_REQUIRE_CORPUS();
    QTemporaryDir dir;
    LoadResult loaded = loadDrawing(corpusDrawing("2000/circle.dwg"));
    ASSERT_TRUE(loaded.drawing) << loaded.error.toStdString();
    const QString target = dir.filePath("circle.dxf");
    EXPECT_EQ(saveDrawing(*loaded.drawing, target), QString());
    LoadResult again = loadDrawing(target);
    ASSERT_TRUE(again.drawing) << again.error.toStdString();
    ASSERT_TRUE(again.drawing->modelSpace());
    EXPECT_EQ(again.drawing->modelSpace()->entities.size(), loaded.drawing->modelSpace()->entities.size());
}

TEST(DwgOpenSave, ADamagedFileIsRefusedWithItsPathAndTheFault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.dwg");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("AC1015") + QByteArray(10, '\0'));
    f.close();
    LoadResult loaded = loadDrawing(path);
    EXPECT_FALSE(loaded.drawing);
    EXPECT_TRUE(loaded.error.contains(path)) << loaded.error.toStdString();
    EXPECT_TRUE(loaded.error.contains("file header")) << loaded.error.toStdString();
}

} // namespace
} // namespace cadhost::engine

namespace cadhost::engine::dwg {
namespace {

TEST(DwgRead, KindsWithoutATableAreKeptAndCountedNotGuessed)
{
    TESSARO_REQUIRE_CORPUS();
    QFile f(tessaro::testing::corpusDir() + "/dwg/2004/Helix.dwg");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ReadResult r = readDwg(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    EXPECT_EQ(r.stats.release, "2004");
    EXPECT_EQ(r.stats.misread, 0);
    EXPECT_GT(r.stats.unknown, 0);
    EXPECT_EQ(r.stats.keptKinds["HELIX"], 1);
    EXPECT_EQ(r.stats.objects, r.stats.decoded + r.stats.unknown + r.stats.misread);

    const Block* model = r.drawing->modelSpace();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->entities.size(), 1u);
    const auto* helix = model->entities.front().as<UnknownEntity>();
    ASSERT_TRUE(helix);
    EXPECT_EQ(helix->typeName, "HELIX");
    // Objects of unknown kinds stay in the database by kind and handle.
    bool keptRecord = false;
    for (const ObjectRecord& o : r.drawing->objects)
        keptRecord = keptRecord || o.type == "MATERIAL";
    EXPECT_TRUE(keptRecord);
}

} // namespace
} // namespace cadhost::engine::dwg
