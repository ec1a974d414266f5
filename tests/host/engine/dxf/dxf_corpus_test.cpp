// Every DXF of the drawing corpus is read, and written back without change to
// its database. What the reader finds is checked against a plain scan of the
// file's groups.

#include "drawing_compare.h"
#include "drawing_io.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"
#include "support/corpus.h"

#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace cadhost::engine {
namespace {

using tessaro::testing::corpusFiles;

// Names and counts found by walking the file's code/value line pairs.
struct Scan {
    QStringList layoutNames;
    QStringList blockNames;     // block records, or BLOCK names where there are none
    int modelEntities = 0;
    bool isDxf = false;
};

Scan scanFile(const QString& path)
{
    Scan scan;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return scan;
    const QList<QByteArray> lines = f.readAll().split('\n');
    QList<QPair<int, QByteArray>> groups;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        groups.push_back({lines[i].trimmed().toInt(), lines[i + 1].trimmed()});
    scan.isDxf = !groups.isEmpty() && groups[0].first == 0 && groups[0].second == "SECTION";
    QByteArray section, record, subclass;
    QStringList blockRecords, blocks;
    bool paper = false, pendingEntity = false;
    bool modelBlock = false;
    auto closeRecord = [&] {
        if (pendingEntity && !paper)
            ++scan.modelEntities;
        pendingEntity = false;
    };
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const auto& [code, value] = groups[i];
        if (code == 0) {
            closeRecord();
            record = value;
            subclass.clear();
            paper = false;
            if (i + 1 < groups.size() && value == "SECTION" && groups[i + 1].first == 2)
                section = groups[i + 1].second;
            if (value == "ENDSEC")
                section.clear();
            const bool entityRecord = value != "SECTION" && value != "ENDSEC" && value != "ATTRIB" && value != "VERTEX"
                                      && value != "SEQEND" && value != "BLOCK" && value != "ENDBLK";
            pendingEntity = entityRecord && (section == "ENTITIES" || (section == "BLOCKS" && modelBlock));
            if (value == "ENDBLK")
                modelBlock = false;
            continue;
        }
        if (code == 100)
            subclass = value;
        if (code == 67 && value == "1")
            paper = true;
        if (section == "OBJECTS" && record == "LAYOUT" && subclass == "AcDbLayout" && code == 1)
            scan.layoutNames << QString::fromLatin1(value);
        if (section == "TABLES" && record == "BLOCK_RECORD" && code == 2)
            blockRecords << QString::fromLatin1(value);
        if (section == "BLOCKS" && record == "BLOCK" && code == 2) {
            blocks << QString::fromLatin1(value);
            modelBlock = value.toLower() == "*model_space";
        }
    }
    closeRecord();
    scan.blockNames = blockRecords.isEmpty() ? blocks : blockRecords;
    return scan;
}

QStringList dxfFiles()
{
    return corpusFiles({QStringLiteral(".dxf")});
}

TEST(DxfCorpus, EveryDxfOpensAndMatchesAScanOfItsGroups)
{
    TESSARO_REQUIRE_CORPUS();
    for (const QString& path : dxfFiles()) {
        SCOPED_TRACE(path.toStdString());
        const Scan scan = scanFile(path);
        const LoadResult loaded = loadDrawing(path);
        if (!scan.isDxf) {
            // Not a DXF file although named like one: a clear refusal.
            ASSERT_FALSE(loaded.drawing);
            EXPECT_TRUE(loaded.error.contains(path)) << loaded.error.toStdString();
            EXPECT_TRUE(loaded.error.contains(QLatin1String("line 1"))) << loaded.error.toStdString();
            continue;
        }
        ASSERT_TRUE(loaded.drawing) << loaded.error.toStdString();
        const Drawing& d = *loaded.drawing;

        QStringList layouts;
        for (const Layout& l : d.layouts)
            layouts << l.name;
        if (scan.layoutNames.isEmpty())
            EXPECT_EQ(layouts, (QStringList{QStringLiteral("Model"), QStringLiteral("Layout1")}));
        else
            EXPECT_EQ(layouts, scan.layoutNames);

        QStringList blocks;
        for (const Block& b : d.blocks)
            if (!b.beginRaw.empty() || !b.recordRaw.empty())
                blocks << b.name;
        EXPECT_EQ(blocks, scan.blockNames);

        ASSERT_NE(d.modelSpace(), nullptr);
        EXPECT_EQ(int(d.modelSpace()->entities.size()), scan.modelEntities);
    }
}

TEST(DxfCorpus, WriteThenReadGivesTheSameDatabase)
{
    TESSARO_REQUIRE_CORPUS();
    for (const QString& path : dxfFiles()) {
        SCOPED_TRACE(path.toStdString());
        const LoadResult first = loadDrawing(path);
        if (!first.drawing)
            continue; // refusals are checked above
        QString error;
        const std::string text = dxf::writeDxf(*first.drawing, &error);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        const dxf::ReadResult second = dxf::readDxf(std::make_shared<const std::string>(text));
        ASSERT_TRUE(second.drawing) << second.error.toStdString();
        EXPECT_EQ(testing::firstDifference(*first.drawing, *second.drawing).toStdString(), "");
    }
}

} // namespace
} // namespace cadhost::engine
