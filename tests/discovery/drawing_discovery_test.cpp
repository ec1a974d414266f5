#include "app/preview_target.h"
#include "discovery/drawing_discovery.h"
#include "search_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

struct NullPreview : PreviewTarget {
    QString file;
    QString drawingFileName() const override { return file; }
    QString hint() const override { return {}; }
    void setDrawingFileName(const QString& path) override { file = path; }
    void setHint(const QString&) override {}
};

// The controls of the window, put together as the program does.
struct Window {
    DrawingTree tree;
    SearchShell shell;
    NullPreview preview;
    QWidget pane;
    QListView dir1;
    QLineEdit pattern{QStringLiteral("*.DWG")};
    QCheckBox subFolders;
    QPushButton printAll;
    QTableView list;
    QMenu menu;
    int plotListFills = 0;
    discovery::DrawingDiscovery discovery{
        {&pane, &dir1, &pattern, &subFolders, &printAll, &list, &menu},
        {shell, shell, shell, shell.stop, preview},
        {[this] { ++plotListFills; }, {}, {}},
    };
};

TEST(DrawingDiscovery, TreeSelectionSearchesTheFolderAndJobsSeeTheRows)
{
    Window w;
    w.printAll.setEnabled(false);
    w.discovery.startFolderTree(w.tree.root + "/sub1");
    EXPECT_EQ(w.discovery.folders().path(), w.tree.root + "/sub1");
    EXPECT_EQ(w.plotListFills, 1);
    EXPECT_TRUE(w.printAll.isEnabled());

    const plot::DrawingRows& rows = w.discovery.rows();
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(plot::rowDrawingPath(rows, 0), w.tree.root + "/sub1/d.dwg");
    EXPECT_FALSE(rows.rowSelected(0));
    w.discovery.listEvents().SelectAllRows();
    EXPECT_TRUE(rows.rowSelected(0));

    w.discovery.closeFolderTree();
    EXPECT_TRUE(w.pane.findChildren<QTreeView*>().isEmpty());
}

} // namespace
} // namespace tessaro::testing
