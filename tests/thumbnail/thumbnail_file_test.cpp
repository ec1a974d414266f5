#include "preview_fixtures.h"
#include "thumbnail/thumbnail_file.h"
#include "support/test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaro::testing;
using tessaro::thumbnail::ThumbnailOutcome;
using tessaro::thumbnail::writeThumbnail;

namespace {

class Thumbnailer : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString wide = writeFile(dir.path(), "wide.dxf", dxfWithPicture(bareBitmap(cornerImage(300, 150))));
    QString bare = writeFile(dir.path(), "bare.dxf", dxfWithPicture({}));
    QString output = dir.path() + "/out.png";
};

} // namespace

TEST_F(Thumbnailer, ShrinksLargePreviewsAndKeepsSmallOnes)
{
    struct Case {
        int size;
        QSize expected;
    };
    for (const Case& c : {Case{128, {128, 64}}, Case{300, {300, 150}}, Case{512, {300, 150}}}) {
        ASSERT_EQ(writeThumbnail(wide, output, c.size), ThumbnailOutcome::Written);
        EXPECT_EQ(QImage(output, "PNG").size(), c.expected) << c.size;
    }
}

TEST_F(Thumbnailer, WritesNothingWhenThereIsNoPreviewOrNoPlace)
{
    EXPECT_EQ(writeThumbnail(bare, output, 128), ThumbnailOutcome::NoPreview);
    EXPECT_FALSE(QFile::exists(output));
    const QString unwritable = dir.path() + "/no/such/folder/out.png";
    EXPECT_EQ(writeThumbnail(wide, unwritable, 128), ThumbnailOutcome::WriteFailed);
    EXPECT_TRUE(QDir(dir.path()).entryList({"*.png"}).isEmpty());
}

TEST_F(Thumbnailer, CommandLineExitCodes)
{
    // The programs are built beside the tests' own folder unless told otherwise.
    const QString program = binDir() + "/tessaro-thumbnailer";
    if (!QFile::exists(program))
        GTEST_SKIP() << "tessaro-thumbnailer not built";
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{"-s", "64", wide, output}, 0},
        {{"-s", "64", bare, output}, 1},
        {{"-s", "0", wide, output}, 2},
        {{"-s", "big", wide, output}, 2},
        {{wide, output}, 2},
        {{"-s", "64", wide}, 2},
        {{"-x", "64", wide, output}, 2},
    };
    for (const Case& c : cases) {
        QFile::remove(output);
        QProcess process;
        process.start(program, c.args);
        ASSERT_TRUE(process.waitForFinished(10000));
        EXPECT_EQ(process.exitCode(), c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_EQ(QFile::exists(output), c.exitCode == 0);
        if (c.exitCode == 0) {
            EXPECT_EQ(QImage(output, "PNG").size(), QSize(64, 32));
        }
    }
}
