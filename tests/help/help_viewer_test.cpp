#include "app/chm_archive.h"
#include "app/help_viewer.h"
#include "support/test_paths.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

using tessaro::ChmArchive;
using tessaro::HelpViewer;
using tessaro::testing::binDir;

namespace {

// The help file the build compiled from the help pages, beside the programs.
QString builtHelpFile()
{
    return binDir() + "/help.chm";
}

#define REQUIRE_HELP_FILE()                                                                                   \
    do {                                                                                                       \
        if (!QFile::exists(builtHelpFile()))                                                                   \
            GTEST_SKIP() << "help.chm not built";                                                              \
    } while (0)

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(ChmArchive, ReadsPagesPicturesAndTheDefaultTopic)
{
    REQUIRE_HELP_FILE();
    ChmArchive archive(builtHelpFile());
    ASSERT_TRUE(archive.isOpen());
    EXPECT_EQ(archive.defaultTopic(), "/index.html");
    const auto index = archive.read("/index.html");
    ASSERT_TRUE(index);
    EXPECT_TRUE(index->contains("<title>Tessaro Help</title>"));
    const auto picture = archive.read("/images/main-window.png");
    ASSERT_TRUE(picture);
    EXPECT_FALSE(QImage::fromData(*picture).isNull());
    EXPECT_FALSE(archive.read("/no-such-page.html").has_value());
}

TEST(ChmArchive, MissingOrForeignFilesDoNotOpen)
{
    QTemporaryDir dir;
    QFile foreign(dir.filePath("notes.chm"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray(4096, 'x'));
    foreign.close();
    for (const QString& path : {dir.filePath("absent.chm"), dir.filePath("notes.chm"), dir.path()}) {
        ChmArchive archive(path);
        EXPECT_FALSE(archive.isOpen()) << path.toStdString();
        EXPECT_FALSE(archive.read("/index.html").has_value());
    }
}

TEST(HelpViewer, OpensAtTheDefaultTopicAndFollowsLinksInsideTheFile)
{
    REQUIRE_HELP_FILE();
    QWidget owner;
    QPointer<HelpViewer> viewer = HelpViewer::open(&owner, builtHelpFile());
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->isVisible());
    QTextBrowser* browser = viewer->browser();
    EXPECT_EQ(browser->source().toString(), "help:/index.html");
    EXPECT_EQ(viewer->windowTitle(), "Tessaro Help");

    // A relative link of the page and the picture of the next one.
    emit browser->anchorClicked(browser->source().resolved(QUrl("starting.html")));
    EXPECT_EQ(browser->source().toString(), "help:/starting.html");
    EXPECT_TRUE(browser->toPlainText().contains("The CAD host"));
    const QVariant picture =
        browser->document()->resource(QTextDocument::ImageResource, QUrl("help:/images/main-window.png"));
    EXPECT_TRUE(picture.isValid());

    browser->backward();
    EXPECT_EQ(browser->source().toString(), "help:/index.html");

    HelpViewer::closeAll();
    flushDeletes();
    EXPECT_TRUE(viewer.isNull());
}

TEST(HelpViewer, OneWindowPerOwnerBackAtTheDefaultTopic)
{
    REQUIRE_HELP_FILE();
    QWidget owner;
    QPointer<HelpViewer> first = HelpViewer::open(&owner, builtHelpFile());
    first->browser()->setSource(QUrl("help:/printing.html"));
    EXPECT_EQ(HelpViewer::open(&owner, builtHelpFile()), first.data());
    EXPECT_EQ(first->browser()->source().toString(), "help:/index.html");

    QWidget otherOwner;
    QPointer<HelpViewer> second = HelpViewer::open(&otherOwner, builtHelpFile());
    EXPECT_NE(second.data(), first.data());
    HelpViewer::closeAll();
    flushDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}

TEST(HelpViewer, AFileThatCannotBeOpenedIsReportedInTheWindow)
{
    QWidget owner;
    QPointer<HelpViewer> viewer = HelpViewer::open(&owner, "/nowhere/help.chm");
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->browser()->toPlainText().contains("The help file /nowhere/help.chm cannot be opened."));
    HelpViewer::closeAll();
    flushDeletes();
}
