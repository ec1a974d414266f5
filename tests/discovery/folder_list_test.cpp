#include "discovery/folder_list.h"
#include "discovery/folder_tree.h"
#include "discovery/search_triggers.h"
#include "search_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

using discovery::FolderList;

TEST(FolderList, ShowsTheFoldersAboveAndTheVisibleFoldersInside)
{
    DrawingTree tree;
    QListView view;
    FolderList folders(&view, tree.root);
    EXPECT_EQ(folders.path(), tree.root);
    const QStringList entries = folders.entryPaths();
    EXPECT_EQ(entries.first(), "/");
    EXPECT_TRUE(entries.contains(tree.root));
    EXPECT_TRUE(entries.contains(tree.root + "/sub1"));
    EXPECT_TRUE(entries.contains(tree.root + "/sub2"));
    EXPECT_FALSE(entries.contains(tree.root + "/.hidden"));
    EXPECT_FALSE(entries.contains(tree.root + "/plans"));
}

TEST(FolderList, PathChangesOnlyToAnotherExistingFolder)
{
    DrawingTree tree;
    QListView view;
    FolderList folders(&view, tree.root);
    QSignalSpy changed(&folders, &FolderList::pathChanged);
    EXPECT_TRUE(folders.setPath(tree.root + "/"));
    EXPECT_FALSE(folders.setPath(tree.root + "/missing"));
    EXPECT_FALSE(folders.setPath(tree.root + "/a.dwg"));
    EXPECT_FALSE(folders.setPath(QString()));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_TRUE(folders.setPath(tree.root + "/sub1"));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.first().first().toString(), tree.root + "/sub1");
}

TEST(FolderList, DoubleClickOpensTheFolder)
{
    DrawingTree tree;
    QListView view;
    FolderList folders(&view, tree.root);
    const int sub1 = static_cast<int>(folders.entryPaths().indexOf(tree.root + "/sub1"));
    emit view.doubleClicked(view.model()->index(sub1, 0));
    EXPECT_EQ(folders.path(), tree.root + "/sub1");
}

TEST(FolderTree, StartSelectsTheRootAndHandsItsPathOn)
{
    QWidget pane;
    QStringList paths;
    discovery::FolderTree tree(&pane, [&paths](const QString& path) { paths.push_back(path); });
    tree.start();
    EXPECT_EQ(paths, QStringList{"/"});
    EXPECT_EQ(tree.BrowsePath(), "/");
    EXPECT_EQ(tree.view()->parentWidget(), &pane);
}

// The search wired to real controls, as the window wires it.
struct WiredSearch {
    DrawingTree tree;
    SearchShell shell;
    discovery::DrawingListModel list;
    QListView dir1;
    FolderList folders{&dir1, tree.root};
    QLineEdit pattern{QStringLiteral("*.DWG")};
    QCheckBox subFolders;
    QPushButton printAll;
    discovery::WidgetSearchWindow window{folders, &pattern, &subFolders, &printAll, {}};
    discovery::DrawingSearch search{list, window, shell, shell, shell, shell.stop};
    discovery::SearchTriggers triggers{search, folders, &subFolders};

    WiredSearch() { printAll.setEnabled(false); }
    qsizetype runsOf(const QString& folder) const
    {
        return shell.lines.count("Searching ... " + folder + "/ ...");
    }
};

TEST(SearchTriggers, NewFolderClearsSubFolderBoxWhichRunsItsOwnSearchFirst)
{
    WiredSearch s;
    s.subFolders.setChecked(true);
    s.shell.lines.clear();
    s.folders.setPath(s.tree.root + "/sub1");
    EXPECT_FALSE(s.subFolders.isChecked());
    EXPECT_EQ(s.runsOf(s.tree.root + "/sub1"), 2);
    EXPECT_EQ(s.runsOf(s.tree.root + "/sub1/deep"), 0);
    EXPECT_EQ(s.list.rowCount(), 1);
    EXPECT_TRUE(s.printAll.isEnabled());
}

TEST(SearchTriggers, SubFolderBoxRunsOnClickAndOnEnterOnly)
{
    WiredSearch s;
    s.subFolders.click();
    EXPECT_EQ(s.runsOf(s.tree.root), 1);
    EXPECT_EQ(s.list.rowCount(), 4);
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_A}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&s.subFolders, &press);
    }
    EXPECT_EQ(s.runsOf(s.tree.root), 3);
}

TEST(SearchTriggers, SingleClickInFolderListRunsTheClickRun)
{
    WiredSearch s;
    emit s.dir1.clicked(s.dir1.model()->index(0, 0));
    EXPECT_EQ(s.runsOf(s.tree.root), 1);
    EXPECT_EQ(s.search.LastSearchPath(), s.tree.root);
    emit s.dir1.clicked(s.dir1.model()->index(0, 0));
    EXPECT_EQ(s.runsOf(s.tree.root), 1);
    EXPECT_EQ(s.shell.lines.count("No Files Found. Try Again") + s.shell.lines.filter("Found 2 Darwings").size(), 2);
}

} // namespace
} // namespace tessaro::testing
