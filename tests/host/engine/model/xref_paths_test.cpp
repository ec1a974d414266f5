// Where the drawing of an external reference is found.

#include "model/xref_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cadhost::engine {
namespace {

struct XrefPaths : ::testing::Test {
    QTemporaryDir dir;
    QString host;  // the referencing drawing's folder

    void SetUp() override
    {
        host = dir.filePath("jobs/site");
        for (const char* file : {"jobs/site/grid.dwg", "jobs/site/refs/walls.dxf", "elsewhere/grid.dwg", "elsewhere/roof.dwg"}) {
            QDir().mkpath(QFileInfo(dir.filePath(file)).absolutePath());
            QFile f(dir.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
};

TEST_F(XrefPaths, SavedPathFirstThenTheFileNameBesideTheDrawing)
{
    const QString elsewhere = dir.filePath("elsewhere");
    struct Case {
        QString saved;
        QString found; // relative to the temporary folder; empty: not found
    } cases[] = {
        {elsewhere + "/grid.dwg", "elsewhere/grid.dwg"},           // absolute, there: used as stored
        {QString(elsewhere).replace('/', '\\') + "\\roof.dwg", "elsewhere/roof.dwg"}, // Windows separators
        {"refs\\walls.dxf", "jobs/site/refs/walls.dxf"},           // relative to the drawing's folder
        {"../site/refs/walls.dxf", "jobs/site/refs/walls.dxf"},
        {"C:\\old\\jobs\\grid.dwg", "jobs/site/grid.dwg"},         // drive letter: the name beside the drawing
        {"/gone/grid.dwg", "jobs/site/grid.dwg"},                  // absolute, missing: likewise
        {"\\\\server\\share\\grid.dwg", "jobs/site/grid.dwg"},     // network path
        {"C:\\old\\roof.dwg", ""},                                 // nowhere near
        {"", ""},
        {"refs\\", ""},                                            // no file name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.toStdString());
        const QString expected = c.found.isEmpty() ? QString() : QFileInfo(dir.filePath(c.found)).absoluteFilePath();
        EXPECT_EQ(resolveXrefFile(c.saved, host), expected);
    }
}

TEST_F(XrefPaths, FileNameIsAfterTheLastSeparatorOfEitherKind)
{
    EXPECT_EQ(xrefFileName("C:\\a\\b/c.dwg"), "c.dwg");
    EXPECT_EQ(xrefFileName("a/b\\c.dwg"), "c.dwg");
    EXPECT_EQ(xrefFileName("c.dwg"), "c.dwg");
    EXPECT_EQ(xrefFileName("a\\"), "");
}

} // namespace
} // namespace cadhost::engine
