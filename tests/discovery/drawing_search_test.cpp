#include "search_fixture.h"

#include <QMimeDatabase>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

using discovery::DrawingSearch;

TEST(DrawingSearch, FolderWithoutSubFoldersListsMatchingFilesWhateverTheirCase)
{
    SearchFixture f;
    f.search.RunSearch(DrawingSearch::RunKind::Full);

    QStringList names = f.fileNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"B.DWG", "a.dwg"}));
    for (int i = 0; i < f.list.rowCount(); ++i) {
        const discovery::DrawingRow& row = f.list.row(i);
        EXPECT_EQ(row.Path, f.tree.root + "/");
        EXPECT_EQ(row.fullPath(), f.tree.root + "/" + row.FileName);
        EXPECT_EQ(row.SizeText, row.FileName == "a.dwg" ? "1.5 KB" : "2 KB");
        EXPECT_EQ(row.TypeText, QMimeDatabase().mimeTypeForFile("x.dwg", QMimeDatabase::MatchExtension).comment());
        EXPECT_FALSE(row.DateText.isEmpty());
    }
    QStringList expected{f.searching("/")};
    expected += f.foundLines(2);
    EXPECT_EQ(f.shell.lines, expected);
    EXPECT_EQ(f.shell.caption, "S&top Search");
    EXPECT_EQ(f.shell.plotListFills, 1);
    EXPECT_EQ(f.shell.printAllEnabled, 1);
    EXPECT_EQ(f.shell.widened, QStringList{f.tree.root + "/"});
}

TEST(DrawingSearch, SubFoldersAreSearchedAfterTheFolderItselfAndAnnouncedTwice)
{
    SearchFixture f;
    f.shell.subFolders = true;
    f.search.RunSearch(DrawingSearch::RunKind::Full);

    const QStringList names = f.fileNames();
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(QStringList(names.mid(0, 2)).contains("a.dwg") + QStringList(names.mid(0, 2)).contains("B.DWG"), 2);
    EXPECT_EQ(names.at(2), "d.dwg");
    EXPECT_EQ(names.at(3), "e.dwg");
    EXPECT_EQ(f.list.row(3).Path, f.tree.root + "/sub1/deep/");

    // Dot folders and the file without extension are never entered; each
    // sub-folder has its line without, then with, the trailing "/".
    QStringList searchLines = f.shell.lines.filter("Searching ... ");
    const QStringList sub1{f.searching("/sub1"), f.searching("/sub1/"), f.searching("/sub1/deep"),
                           f.searching("/sub1/deep/")};
    const QStringList sub2{f.searching("/sub2"), f.searching("/sub2/")};
    ASSERT_EQ(searchLines.size(), 1 + sub1.size() + sub2.size());
    EXPECT_EQ(searchLines.first(), f.searching("/"));
    const qsizetype sub1At = searchLines.indexOf(sub1.first());
    const qsizetype sub2At = searchLines.indexOf(sub2.first());
    ASSERT_GE(sub1At, 1);
    ASSERT_GE(sub2At, 1);
    EXPECT_EQ(searchLines.mid(sub1At, sub1.size()), sub1);
    EXPECT_EQ(searchLines.mid(sub2At, sub2.size()), sub2);
    EXPECT_EQ(f.shell.lines.mid(searchLines.size()), f.foundLines(4));
}

TEST(DrawingSearch, StopKeepsRowsFoundSoFarAndEndsEveryLevel)
{
    SearchFixture f;
    f.shell.subFolders = true;
    // Input is waiting once sub1's drawing has been added: a stop click.
    const auto rows = [&f] { return f.list.rowCount() + f.list.pendingRowCount(); };
    f.shell.pending = [&] { return rows() == 3; };
    f.shell.onEvents = [&] {
        if (rows() == 3 && !f.shell.stop.requested)
            f.shell.clickStop();
    };
    f.search.RunSearch(DrawingSearch::RunKind::Full);

    const QStringList names = f.fileNames();
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names.last(), "d.dwg");
    const qsizetype cancelAt =
        f.shell.lines.indexOf("Searching Cancelled By User ... Double click on a folder to resume search");
    ASSERT_GE(cancelAt, 1);
    // Neither sub1's own sub-folder nor a folder after sub1 was entered.
    EXPECT_EQ(f.shell.lines.at(cancelAt - 1), f.searching("/sub1/"));
    EXPECT_EQ(f.shell.lines.mid(cancelAt + 1), f.foundLines(3));
    EXPECT_FALSE(f.shell.lines.contains(f.searching("/sub1/deep")));
    EXPECT_FALSE(f.shell.widened.contains(f.tree.root + "/"));
}

TEST(DrawingSearch, NewRunClearsTheStopAndTheList)
{
    SearchFixture f;
    f.search.RunSearch(DrawingSearch::RunKind::Full);
    f.shell.stop.requested = true;
    f.shell.lines.clear();
    f.shell.folder = f.tree.root + "/sub1";
    f.search.RunSearch(DrawingSearch::RunKind::Full);
    EXPECT_FALSE(f.shell.stop.requested);
    EXPECT_EQ(f.fileNames(), QStringList{"d.dwg"});
}

TEST(DrawingSearch, NothingFoundLeavesPrintButtonAlone)
{
    for (const QString& folder : {QStringLiteral("/sub2"), QStringLiteral("/missing")}) {
        SearchFixture f;
        f.shell.folder = f.tree.root + folder;
        f.search.RunSearch(DrawingSearch::RunKind::Full);
        EXPECT_EQ(f.shell.lines, (QStringList{f.searching(folder + "/"), "No Files Found. Try Again"}));
        EXPECT_EQ(f.shell.printAllEnabled, 0);
    }
}

TEST(DrawingSearch, ClickRunOnTheSearchedFolderRepeatsTheFoundLines)
{
    SearchFixture f;
    f.search.RunSearch(DrawingSearch::RunKind::Full);
    f.shell.lines.clear();
    f.search.RunSearch(DrawingSearch::RunKind::Click);
    EXPECT_EQ(f.shell.lines, f.foundLines(2));
    EXPECT_EQ(f.list.rowCount(), 2);
    EXPECT_EQ(f.search.LastSearchPath(), f.tree.root);
    EXPECT_EQ(f.shell.printAllEnabled, 2);
}

TEST(DrawingSearch, ClickRunOnAnotherFolderAddsItsRowsOnce)
{
    SearchFixture f;
    f.shell.folder = f.tree.root + "/sub1";
    f.search.RunSearch(DrawingSearch::RunKind::Full);
    f.shell.folder = f.tree.root + "/sub1/deep";
    f.search.RunSearch(DrawingSearch::RunKind::Click);
    EXPECT_EQ(f.fileNames(), (QStringList{"d.dwg", "e.dwg"}));
    f.search.RunSearch(DrawingSearch::RunKind::Click);
    EXPECT_EQ(f.fileNames(), (QStringList{"d.dwg", "e.dwg"}));
}

TEST(DrawingSearch, WildcardPatterns)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const Case cases[] = {
        {"*.DWG", "a.dwg", true},     {"*.DWG", "B.DWG", true},     {"*.DWG", "a.dwgx", false},
        {"*.DWG", "dwg", false},      {"?.dwg", "a.dwg", true},     {"?.dwg", "ab.dwg", false},
        {"[a].dwg", "[a].dwg", true}, {"[a].dwg", "a.dwg", false},  {"plan+1.dwg", "PLAN+1.dwg", true},
        {"*", "anything", true},      {"a*", "Abc", true},          {"", "a.dwg", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(discovery::FilePattern(c.pattern).matches(c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(DrawingSearch, AddBackslashAddsOneSeparator)
{
    EXPECT_EQ(discovery::AddBackslash("/dwg"), "/dwg/");
    EXPECT_EQ(discovery::AddBackslash("/dwg/"), "/dwg/");
    EXPECT_EQ(discovery::AddBackslash("/"), "/");
}

} // namespace
} // namespace tessaro::testing

namespace tessaro::testing {
namespace {

TEST(DrawingSearch, LinkedFilesAreListedButLinkedFoldersNotEntered)
{
    SearchFixture f;
    const QString root = f.tree.root;
    ASSERT_TRUE(QFile::link(root, root + "/sub1/loop"));
    ASSERT_TRUE(QFile::link(root + "/a.dwg", root + "/sub2/link.dwg"));
    ASSERT_TRUE(QFile::link(root + "/missing.dwg", root + "/sub2/broken.dwg"));
    f.shell.subFolders = true;
    f.search.RunSearch(DrawingSearch::RunKind::Full);

    QStringList names = f.fileNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{"B.DWG", "a.dwg", "d.dwg", "e.dwg", "link.dwg"}));
    EXPECT_FALSE(f.shell.lines.contains(f.searching("/sub1/loop")));
}

} // namespace
} // namespace tessaro::testing

namespace tessaro::testing {
namespace {

TEST(FileTypeTexts, SameTypeWhateverTheCaseAndDoubleSuffixesKeepTheirOwn)
{
    const QMimeDatabase database;
    const auto expected = [&database](const char* name) {
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension).comment();
    };
    discovery::FileTypeTexts types;
    const char* const names[] = {"a.dwg", "B.DWG", "x.gz", "x.tar.gz", "plans", "c.txt"};
    for (const char* name : names)
        EXPECT_EQ(types.forFileName(name), expected(name)) << name;
    // Asked again, the remembered texts are the same.
    for (const char* name : names)
        EXPECT_EQ(types.forFileName(name), expected(name)) << name;
    EXPECT_NE(expected("x.gz"), expected("x.tar.gz"));
}

} // namespace
} // namespace tessaro::testing
