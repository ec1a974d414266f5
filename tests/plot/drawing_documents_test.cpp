#include "job_rig.h"

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

DrawingSpec withUnsavedChanges(int dbmod)
{
    DrawingSpec spec;
    spec.dbmod = dbmod;
    return spec;
}

// Host calls that change which documents are open.
QStringList documentChanges(const JobRig& rig)
{
    QStringList out;
    for (const QString& e : rig.log->entries)
        if (e.contains(".Call Close(") || e.contains(".Call Open(") || e.contains(".Call Activate("))
            out.push_back(e);
    return out;
}

TEST(OpenDrawing, ClosesAModifiedActiveDocumentOfAnotherDrawingFirst)
{
    JobRig rig;
    const QString other = rig.addDrawing("other.dwg", withUnsavedChanges(1));
    const QString plan = rig.addDrawing("plan.dwg");
    rig.host().openDocument(other);
    rig.log->clear();

    EXPECT_TRUE(rig.documents.OpenDrawing(plan, true));
    EXPECT_EQ(documentChanges(rig),
              (QStringList{"other.dwg.Call Close(false)", "docs.Call Open(\"" + plan + "\", true)"}));
    EXPECT_EQ(rig.host().active->name, "plan.dwg");
}

TEST(OpenDrawing, ReopensTheActiveDocumentOfTheSameDrawingFromDisk)
{
    JobRig rig;
    const QString plan = rig.addDrawing("plan.dwg");
    rig.host().openDocument(plan);
    rig.log->clear();

    EXPECT_TRUE(rig.documents.OpenDrawing(plan, true));
    EXPECT_EQ(documentChanges(rig),
              (QStringList{"plan.dwg.Call Close(false)", "docs.Call Open(\"" + plan + "\", true)"}));
}

TEST(OpenDrawing, MatchesTheActiveDocumentByNameAnywhereInThePath)
{
    JobRig rig;
    const QString ab = rig.addDrawing("AB.dwg");
    rig.host().openDocument(rig.addDrawing("B.dwg"));
    rig.log->clear();

    EXPECT_TRUE(rig.documents.OpenDrawing(ab, false));
    EXPECT_EQ(documentChanges(rig),
              (QStringList{"B.dwg.Call Close(false)", "docs.Call Open(\"" + ab + "\", false)"}));
}

TEST(OpenDrawing, MissingFileOpensNothingButStillDropsUnsavedChanges)
{
    JobRig rig;
    const QString other = rig.addDrawing("other.dwg", withUnsavedChanges(3));
    rig.host().openDocument(other);
    rig.log->clear();

    EXPECT_FALSE(rig.documents.OpenDrawing(rig.dir.path() + "/gone.dwg", true));
    EXPECT_EQ(documentChanges(rig), QStringList{"other.dwg.Call Close(false)"});
}

TEST(OpenDrawing, HostRefusingTheFileIsAFailure)
{
    JobRig rig;
    const QString plan = rig.addDrawing("plan.dwg");
    rig.host().refusedPaths << plan;
    EXPECT_FALSE(rig.documents.OpenDrawing(plan, true));
}

TEST(OpenDrawing, StopBeforeTheOpenOpensNothing)
{
    // The result tells whether the drawing's own document was closed.
    for (bool ownDocumentOpen : {false, true}) {
        JobRig rig;
        const QString plan = rig.addDrawing("plan.dwg");
        if (ownDocumentOpen)
            rig.host().openDocument(plan);
        rig.shell.pendingClicks = 1;
        rig.log->clear();

        EXPECT_EQ(rig.documents.OpenDrawing(plan, true), ownDocumentOpen);
        EXPECT_TRUE(rig.log->matching("docs.Call Open").isEmpty());
        EXPECT_TRUE(rig.stop.requested);
    }
}

TEST(ActivateDrawing, FindsTheDocumentRepairsZoomsRegeneratesAndActivates)
{
    JobRig rig;
    const QString plan = rig.addDrawing("plan.dwg");
    rig.host().openDocument(plan);
    rig.host().openDocument(rig.addDrawing("other.dwg"));
    rig.log->clear();

    EXPECT_TRUE(rig.documents.ActivateDrawing(plan, true));
    const QStringList calls =
        rig.entries({"app.Call", "plan.dwg.Call", "other.dwg.Call", "other.dwg.Blocks.Call", "docs.Call"});
    EXPECT_EQ(calls, (QStringList{
                         "docs.Call Items()",
                         // the reference pass works on the document active at the time
                         "other.dwg.Blocks.Call Items()",
                         "app.Call ZoomExtents()",
                         "other.dwg.Call Regen(1)",
                         "other.dwg.Call Regen(0)",
                         "app.Call ZoomExtents()",
                         "plan.dwg.Call Regen(1)",
                         "plan.dwg.Call Regen(0)",
                         "plan.dwg.Call Activate()",
                     }));
    EXPECT_EQ(rig.host().active->name, "plan.dwg");
}

TEST(ActivateDrawing, NameMatchingKeepsCase)
{
    JobRig rig;
    rig.host().openDocument(rig.addDrawing("plan.dwg"));
    EXPECT_FALSE(rig.documents.ActivateDrawing(rig.dir.path() + "/PLAN.DWG", true));
    EXPECT_TRUE(rig.log->matching("plan.dwg.Call Activate").isEmpty());
}

TEST(ActivateDrawing, StopAfterFindingTheDocumentIsAFailure)
{
    JobRig rig;
    const QString plan = rig.addDrawing("plan.dwg");
    rig.host().openDocument(plan);
    rig.shell.pendingClicks = 1;
    EXPECT_FALSE(rig.documents.ActivateDrawing(plan, true));
    EXPECT_TRUE(rig.log->matching("app.Call ZoomExtents").isEmpty());
}

TEST(CloseActiveDrawing, ClosesWithoutSavingUnlessStoppedOrEmptyOrGone)
{
    {
        JobRig rig;
        rig.host().openDocument(rig.addDrawing("plan.dwg"));
        rig.documents.CloseActiveDrawing();
        EXPECT_EQ(rig.log->matching("plan.dwg.Call Close"), QStringList{"plan.dwg.Call Close(false)"});
    }
    {
        SCOPED_TRACE("a stop click is waiting");
        JobRig rig;
        rig.host().openDocument(rig.addDrawing("plan.dwg"));
        rig.shell.pendingClicks = 1;
        rig.documents.CloseActiveDrawing();
        EXPECT_TRUE(rig.log->matching("plan.dwg.Call Close").isEmpty());
        EXPECT_EQ(rig.host().open.size(), 1);
    }
    {
        SCOPED_TRACE("no document open");
        JobRig rig;
        rig.documents.CloseActiveDrawing();
        EXPECT_TRUE(rig.log->matching("app.Get ActiveDocument").isEmpty());
    }
    {
        SCOPED_TRACE("host gone: never reconnects");
        JobRig rig;
        rig.letHostDie();
        rig.documents.CloseActiveDrawing();
        EXPECT_TRUE(rig.log->matching("attach").isEmpty());
        EXPECT_TRUE(rig.log->matching("create").isEmpty());
    }
}

TEST(OpenDrawing, ReconnectsWhenTheHostHasGone)
{
    JobRig rig;
    const QString plan = rig.addDrawing("plan.dwg");
    rig.letHostDie();
    EXPECT_TRUE(rig.documents.OpenDrawing(plan, true));
    EXPECT_EQ(rig.hosts.size(), 2u);
    EXPECT_EQ(rig.host().active->name, "plan.dwg");
    EXPECT_EQ(rig.connection.ConnectTries(), 1);
}

} // namespace
} // namespace tessaro::testing
