#include "job_rig.h"
#include "memory_file_tree.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

// A drawing open in the host whose references the repair works on; the
// files it looks for live in a tree in memory.
struct RepairRig {
    MemoryFileTree tree;
    JobRig rig{&tree};
    std::shared_ptr<FakeDocument> document;

    RepairRig(const QString& drawingPath, const QList<XrefSpec>& xrefs)
    {
        rig.host().fileExists = [this](const QString& path) { return tree.fileExists(path); };
        DrawingSpec spec;
        spec.xrefs = xrefs;
        rig.host().drawings.insert(drawingPath, spec);
        document = rig.host().openDocument(drawingPath);
        rig.log->clear();
    }
    QString blockPath(int index) const { return document->blocks.at(index + 1)->stored("Path").toString(); }
};

XrefSpec missing(const QString& name, const QString& savedPath)
{
    return {name, savedPath, false};
}

TEST(ReloadExternalReferences, FindsMovedReferencesNearTheDrawing)
{
    struct Case {
        const char* name;
        QString drawingFolder;
        QString savedPath;
        QString file;    // where the referenced file really is
        QString newPath; // where the reference points afterwards; empty: unchanged
        bool byWalk;     // found by searching the folders above the drawing
    };
    const Case cases[] = {
        {"saved under another root", "/home/u/Work/Jobs", "C:\\Old\\Jobs\\Xref\\grid.dwg",
         "/home/u/Work/Jobs/Xref/grid.dwg", "/home/u/Work/Jobs/Xref/grid.dwg", false},
        {"saved on another Linux machine", "/home/u/Work/Jobs", "/mnt/old/Jobs/Xref/grid.dwg",
         "/home/u/Work/Jobs/Xref/grid.dwg", "/home/u/Work/Jobs/Xref/grid.dwg", false},
        {"part differs in case", "/home/u/Work/Jobs", "C:\\Old\\jobs\\Xref\\grid.dwg",
         "/home/u/Work/Jobs/Xref/grid.dwg", "/home/u/Work/Jobs/Xref/grid.dwg", true},
        {"two-letter part", "/srv/P1/Plans", "C:\\P1\\grid.dwg", "/srv/P1/grid.dwg", "/srv/P1/grid.dwg", true},
        {"in a sibling tree", "/home/user/Jobs/Proj1/Plans", "C:\\Xrefs\\grid.dwg",
         "/home/user/Jobs/Shared/Xrefs/grid.dwg", "/home/user/Jobs/Shared/Xrefs/grid.dwg", true},
        {"nowhere", "/home/user/Jobs/Proj1/Plans", "C:\\Xrefs\\grid.dwg", "", "", true},
        {"no file name", "/home/u/Work/Jobs", "\\grid.dwg", "/home/u/Work/Jobs/grid.dwg", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRig r(c.drawingFolder + "/plan.dwg", {missing("grid", c.savedPath)});
        r.tree.addFile(c.drawingFolder + "/plan.dwg");
        if (!c.file.isEmpty())
            r.tree.addFile(c.file);

        EXPECT_TRUE(r.rig.repair.ReloadExternalReferences());
        EXPECT_EQ(r.blockPath(0), c.newPath.isEmpty() ? c.savedPath : c.newPath);
        EXPECT_EQ(!r.tree.listed.isEmpty(), c.byWalk);
        if (!c.newPath.isEmpty()) {
            // Re-pointed, then reloaded: directly after the re-rooting, through
            // the block collection after a search.
            const QStringList& log = r.rig.log->entries;
            const qsizetype put = log.indexOf("plan.dwg:grid.Put Path=\"" + c.newPath + "\"");
            ASSERT_GE(put, 0);
            EXPECT_EQ(log.at(put + 1), c.byWalk ? "plan.dwg:grid.Get Name" : "plan.dwg:grid.Call Reload()");
        }
        // The final reload always runs, then the zoom and both regenerations.
        const QStringList tail = r.rig.entries({"plan.dwg.Blocks.Call Item(", "app.Call", "plan.dwg.Call"});
        EXPECT_EQ(tail.mid(tail.size() - 4),
                  (QStringList{"plan.dwg.Blocks.Call Item(\"grid\")", "app.Call ZoomExtents()",
                               "plan.dwg.Call Regen(1)", "plan.dwg.Call Regen(0)"}));
    }
}

TEST(ReloadExternalReferences, WalkClimbsToTheRootSkippingUnfitParts)
{
    struct Case {
        QString folder;
        QStringList searched;
    };
    const Case cases[] = {
        {"/home/user/Jobs/Proj1/Plans",
         {"/home/user/Jobs/Proj1/", "/home/user/Jobs/", "/home/user/", "/home/", "/"}},
        // two-letter and dotted parts are walked past without a search
        {"/srv/P1/Plans", {"/srv/P1/", "/"}},
        {"/home/user/v1.2/Plans", {"/home/user/v1.2/", "/home/", "/"}},
        // a part that appears earlier in the folder searches from that first place
        {"/data/Jobs/x/Jobs", {"/data/", "/data/", "/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        RepairRig r(c.folder + "/plan.dwg", {missing("grid", "C:\\Gone\\grid.dwg")});
        r.rig.repair.ReloadExternalReferences();
        EXPECT_EQ(r.tree.listed, c.searched);
    }
}

TEST(ReloadExternalReferences, EightWalkStepsAreSharedByAllReferencesOfADrawing)
{
    RepairRig r("/home/user/Jobs/Proj1/Plans/plan.dwg",
                {missing("a", "C:\\Gone\\a.dwg"), missing("b", "C:\\Gone\\b.dwg"), missing("c", "C:\\Gone\\c.dwg")});
    EXPECT_TRUE(r.rig.repair.ReloadExternalReferences());
    // five steps for the first, three for the second, none for the third
    EXPECT_EQ(r.tree.listed, (QStringList{"/home/user/Jobs/Proj1/", "/home/user/Jobs/", "/home/user/", "/home/", "/",
                                          "/home/user/Jobs/Proj1/", "/home/user/Jobs/", "/home/user/"}));
    EXPECT_EQ(r.rig.log->matching("plan.dwg.Blocks.Call Item("),
              (QStringList{"plan.dwg.Blocks.Call Item(\"a\")", "plan.dwg.Blocks.Call Item(\"b\")",
                           "plan.dwg.Blocks.Call Item(\"c\")"}));
}

TEST(ReloadExternalReferences, LeavesLoadedAndOtherwiseFailingReferencesAlone)
{
    RepairRig r("/home/u/Jobs/plan.dwg", {{"loaded", "C:\\X\\loaded.dwg", true}, missing("damaged", "C:\\X\\d.dwg")});
    r.document->blocks.at(2)->failing("XRefDatabase", -2145386493, "File is damaged");
    EXPECT_TRUE(r.rig.repair.ReloadExternalReferences());
    EXPECT_TRUE(r.rig.log->matching("plan.dwg:loaded.Get Path").isEmpty());
    EXPECT_TRUE(r.rig.log->matching("plan.dwg:damaged.Get Path").isEmpty());
    EXPECT_TRUE(r.rig.log->matching("plan.dwg.Blocks.Call Item(").isEmpty());
    EXPECT_TRUE(r.tree.listed.isEmpty());
}

TEST(ReloadExternalReferences, DrawingWithoutReferencesIsStillZoomedAndRegenerated)
{
    RepairRig r("/home/u/Jobs/plan.dwg", {});
    EXPECT_TRUE(r.rig.repair.ReloadExternalReferences());
    EXPECT_EQ(r.rig.entries({"app.Call", "plan.dwg.Call"}),
              (QStringList{"app.Call ZoomExtents()", "plan.dwg.Call Regen(1)", "plan.dwg.Call Regen(0)"}));
}

TEST(ReloadExternalReferences, StopEndsThePassWithoutZoom)
{
    RepairRig r("/home/user/Jobs/Proj1/Plans/plan.dwg", {missing("a", "C:\\Gone\\a.dwg")});
    r.rig.shell.pendingClicks = 1;
    EXPECT_FALSE(r.rig.repair.ReloadExternalReferences());
    EXPECT_TRUE(r.rig.log->matching("app.Call ZoomExtents").isEmpty());
    EXPECT_TRUE(r.tree.listed.isEmpty());
}

TEST(ReloadExternalReferences, NoActiveDrawingIsAFailure)
{
    MemoryFileTree tree;
    JobRig rig(&tree);
    EXPECT_FALSE(rig.repair.ReloadExternalReferences());
}

TEST(FindFileInTree, FilesOfAFolderComeBeforeItsSubFoldersAndTheFirstMatchEnds)
{
    {
        MemoryFileTree tree;
        tree.addFile("/t/a/deep/x.dwg");
        tree.addFile("/t/b/x.dwg");
        tree.addFile("/t/x.txt");
        JobRig rig(&tree);
        EXPECT_EQ(rig.repair.FindFileInTree("/t", "x.dwg"), "/t/a/deep/x.dwg");
        EXPECT_EQ(tree.listed, (QStringList{"/t/", "/t/a/", "/t/a/deep/"}));
        EXPECT_TRUE(rig.repair.found());
        // A search after a match returns at once until the flag is cleared.
        EXPECT_EQ(rig.repair.FindFileInTree("/t", "x.txt"), "");
    }
    {
        MemoryFileTree tree;
        tree.addFile("/t/a/x.dwg");
        tree.addFile("/t/x.dwg");
        JobRig rig(&tree);
        EXPECT_EQ(rig.repair.FindFileInTree("/t/", "x.dwg"), "/t/x.dwg");
        EXPECT_EQ(tree.listed, QStringList{"/t/"});
    }
    {
        MemoryFileTree tree;
        tree.addFile("/t/a/x.dwg");
        JobRig rig(&tree);
        EXPECT_EQ(rig.repair.FindFileInTree("/t", "X.DWG"), "not Found");
        EXPECT_FALSE(rig.repair.found());
    }
    {
        SCOPED_TRACE("a folder that cannot be read ends the search");
        MemoryFileTree tree;
        tree.addFile("/t/a/y.dwg");
        tree.addFile("/t/b/x.dwg");
        tree.unreadable.insert("/t/a/");
        JobRig rig(&tree);
        EXPECT_EQ(rig.repair.FindFileInTree("/t", "x.dwg"), "not Found");
        EXPECT_EQ(tree.listed, (QStringList{"/t/", "/t/a/"}));
        EXPECT_FALSE(rig.repair.found());
    }
}

TEST(FindFileInTree, RealFoldersWithALinkLoop)
{
    JobRig rig;
    const QString root = rig.dir.path();
    QDir().mkpath(root + "/a/b");
    QFile(root + "/a/b/grid.dwg").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(root + "/a", root + "/a/b/loop"));
    EXPECT_EQ(rig.repair.FindFileInTree(root, "grid.dwg"), root + "/a/b/grid.dwg");
    JobRig fresh;
    EXPECT_EQ(fresh.repair.FindFileInTree(root, "absent.dwg"), "not Found");
}

} // namespace
} // namespace tessaro::testing
