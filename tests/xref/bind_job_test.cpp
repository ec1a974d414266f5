#include "job_rig.h"
#include "memory_file_tree.h"

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

const QString kIntro = "log The selected drawing will be processed now ... ";
const QString kStopHint =
    "log During this process you can press the 'stop binding' button to interupt this procedure...";
const QString kBoundHeading = "log The external References were bound in these drawings Successfully: ";
const QString kFailedHeading = "log There was some error and the following files could not be Processed:";

DrawingSpec withXrefs(const QList<XrefSpec>& xrefs)
{
    DrawingSpec spec;
    spec.xrefs = xrefs;
    return spec;
}

const XrefSpec kLoaded{"grid", "C:\\Jobs\\grid.dwg", true};
const XrefSpec kUnresolved{"site", "C:\\Gone\\site.dwg", false};

// The bind job over drawings on disk; the reference repair that activation
// runs searches an empty tree, so unresolved references stay unresolved.
struct EmptyTree {
    MemoryFileTree emptyTree;
};
struct BindRig : EmptyTree, JobRig {
    BindRig() : JobRig(&emptyTree) {}

    QStringList bound(const QString& path) const
    {
        return {"log Opening Drawing " + path + " ...", "log Binding External references in Drawing " + path + " ...",
                "log Closing Drawing " + path + " ..."};
    }
};

TEST(BindJob, AnsweringNoEndsWithTheOpeningLinesAndReady)
{
    BindRig rig;
    rig.addDrawing("a.dwg", withXrefs({kLoaded}));
    rig.shell.answerYes = false;
    rig.bind.mnuBindAll_Click();

    EXPECT_EQ(rig.logLines(), (QStringList{kIntro, kStopHint, "log Ready"}));
    EXPECT_TRUE(rig.log->matching("docs.Call Open").isEmpty());
    EXPECT_EQ(rig.log->matching("caption "),
              (QStringList{"caption " + kStopBindingCaption, "caption " + kStopSearchCaption}));
    EXPECT_EQ(rig.log->matching("ask "), QStringList{"ask Ready to bind External References?"});
    EXPECT_EQ(rig.shell.lastQuestion,
              "Binding the External references will overwrite the original drawings\r\n"
              "\r\n"
              "before proceeding with this command, make sure\r\n"
              "1. You have backed up your original drawings in a different location. \r\n"
              "2. The folder and the drawings are not write protected. \r\n"
              "3. You have write access to these folders.\r\n"
              "\r\n"
              "Do You want to proceed with binding external references Now? ");
}

TEST(BindJob, NothingSelectedOpensNothing)
{
    BindRig rig;
    rig.addDrawing("a.dwg", withXrefs({kLoaded}), true, false);
    rig.bind.mnuBindAll_Click();
    EXPECT_EQ(rig.logLines(), (QStringList{kIntro, kStopHint, "log Ready"}));
    EXPECT_TRUE(rig.log->matching("docs.Call Open").isEmpty());
}

TEST(BindJob, BindsSavesAndReportsEachSelectedDrawing)
{
    BindRig rig;
    const QString a = rig.addDrawing("a.dwg", withXrefs({kLoaded}));
    const QString b = rig.addDrawing("b.dwg", withXrefs({kLoaded}));
    const QString c = rig.addDrawing("c.dwg", withXrefs({kLoaded}));
    rig.bind.mnuBindAll_Click();

    EXPECT_EQ(rig.logLines(), (QStringList{kIntro, kStopHint} + rig.bound(a) + rig.bound(b) + rig.bound(c) +
                               QStringList{kBoundHeading, "log 1 -  " + a, "log 2 -  " + b, "log 3 -  " + c,
                                           "log Ready"}));
    EXPECT_EQ(rig.entries({"status ", "progress "}),
              (QStringList{"status Processing 1 of 3 ...", "progress 33", "status Idle", "progress 0",
                           "status Processing 2 of 3 ...", "progress 66", "status Idle", "progress 0",
                           "status Processing 3 of 3 ...", "progress 100", "status Idle", "progress 0",
                           "status Idle", "progress 0"}));
    // Opened for writing, bound through the block collection, saved, closed.
    EXPECT_EQ(rig.log->matching("docs.Call Open(\"" + a), QStringList{"docs.Call Open(\"" + a + "\", false)"});
    EXPECT_EQ(rig.entries({"a.dwg:grid.Call", "a.dwg.Call Save", "a.dwg.Call Close"}),
              (QStringList{"a.dwg:grid.Call Bind(false)", "a.dwg.Call Save()", "a.dwg.Call Close(false)"}));
    EXPECT_EQ(rig.shell.previewFile, "/before/shown.dwg");
}

TEST(BindJob, CountsUnresolvedAndMissingReferences)
{
    struct Case {
        const char* name;
        QList<XrefSpec> xrefs;
        QString saveError;
        QStringList between; // lines between the binding line and the closing line, %1 the drawing
        bool bound;
    };
    const Case cases[] = {
        {"one of two unresolved", {kLoaded, kUnresolved}, "",
         {"log Could not process 1 of 2 external References in %1"}, true},
        {"more unresolved than bound", {kLoaded, kUnresolved, {"road", "C:\\Gone\\road.dwg", false}}, "",
         {"log Could not process 2 of 3 external References in %1", "log Error Binding Drawing %1 ..."}, false},
        {"no references", {}, "",
         {"log Could not locate any external References in %1", "log Error Binding Drawing %1 ..."}, false},
        {"host cannot save", {kLoaded}, "Writing DWG files is not supported",
         {"log Error Binding Drawing %1 ...", "log Writing DWG files is not supported"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BindRig rig;
        rig.host().saveError = c.saveError;
        const QString path = rig.addDrawing("a.dwg", withXrefs(c.xrefs));
        rig.bind.mnuBindAll_Click();

        QStringList expected{"log Opening Drawing " + path + " ...",
                             "log Binding External references in Drawing " + path + " ..."};
        for (const QString& line : c.between)
            expected << QString(line).replace("%1", path);
        expected << "log Closing Drawing " + path + " ...";
        expected << (c.bound ? kBoundHeading : kFailedHeading) << "log 1 -  " + path << "log Ready";
        EXPECT_EQ(rig.logLines().mid(2), expected);
        // Only loaded references are bound.
        EXPECT_EQ(rig.log->matching("a.dwg:site.Call Bind").size(), 0);
        EXPECT_EQ(rig.log->matching("a.dwg.Call Save").size(), 1);
    }
}

TEST(BindJob, DrawingDeletedAfterTheSearchIsPassedOverSilently)
{
    BindRig rig;
    rig.addDrawing("gone.dwg", withXrefs({kLoaded}), false);
    const QString b = rig.addDrawing("b.dwg", withXrefs({kLoaded}));
    rig.bind.mnuBindAll_Click();
    EXPECT_EQ(rig.logLines(), (QStringList{kIntro, kStopHint} + rig.bound(b) +
                               QStringList{kBoundHeading, "log 1 -  " + b, "log Ready"}));
    EXPECT_EQ(rig.log->matching("status Processing"),
              (QStringList{"status Processing 1 of 2 ...", "status Processing 2 of 2 ..."}));
}

TEST(BindJob, StopTimings)
{
    // When the click arrives, relative to the first of two drawings.
    enum class Click { BeforeStart, DuringOpen, DuringActivation, DuringBinding };
    struct Case {
        const char* name;
        Click click;
        QStringList lastLines; // %1 first drawing, %2 second
        bool firstLeftOpen;
    };
    const Case cases[] = {
        {"seen after the opening line", Click::BeforeStart, {"log Opening Drawing %1 ..."}, false},
        {"seen after the open", Click::DuringOpen, {"log Opening Drawing %1 ..."}, true},
        {"seen after the binding line", Click::DuringActivation,
         {"log Opening Drawing %1 ...", "log Binding External references in Drawing %1 ..."}, true},
        // the drawing fails and is closed; the job stops at the next drawing
        {"seen while binding",
         Click::DuringBinding,
         {"log Opening Drawing %1 ...", "log Binding External references in Drawing %1 ...",
          "log Error Binding Drawing %1 ...", "log Closing Drawing %1 ...", "log Opening Drawing %2 ...",
          kFailedHeading, "log 1 -  %1"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BindRig rig;
        const QString a = rig.addDrawing("a.dwg", withXrefs({kLoaded}));
        const QString b = rig.addDrawing("b.dwg", withXrefs({kLoaded}));
        if (c.click == Click::BeforeStart)
            rig.shell.pendingClicks = 1;
        rig.host().onOpen = [&](FakeDocument& opened) {
            if (c.click == Click::DuringOpen)
                rig.shell.pendingClicks = 1;
            if (c.click == Click::DuringActivation)
                opened.doc->method("Activate", [&rig](const QVariantList&) {
                    rig.shell.pendingClicks = 1;
                    return Result::fromValue({});
                });
            if (c.click == Click::DuringBinding) {
                auto listed = std::make_shared<int>(0);
                QList<ObjectRef> blocks(opened.blocks.begin(), opened.blocks.end());
                opened.blockCollection->method("Items", [&rig, listed, blocks](const QVariantList&) {
                    // the first listing is the repair's during activation
                    if (++*listed == 2)
                        rig.shell.pendingClicks = 1;
                    return Result::fromValue(objectList(blocks));
                });
            }
        };
        rig.bind.mnuBindAll_Click();

        QStringList expected{kIntro, kStopHint};
        for (const QString& line : c.lastLines)
            expected << QString(line).replace("%1", a).replace("%2", b);
        expected << "log binding was Cancelled by User ..." << "log Ready";
        EXPECT_EQ(rig.logLines(), expected);
        EXPECT_EQ(rig.host().document("a.dwg") != nullptr, c.firstLeftOpen);
        EXPECT_TRUE(rig.log->matching("a.dwg.Call Save").isEmpty());
        EXPECT_FALSE(rig.stop.requested);
        EXPECT_EQ(rig.shell.caption, kStopSearchCaption);
    }
}

TEST(BindJob, HostReplacedBeforeBindingSavesNothing)
{
    BindRig rig;
    const QString a = rig.addDrawing("a.dwg", withXrefs({kLoaded}));
    const QString b = rig.addDrawing("b.dwg", withXrefs({kLoaded}));
    rig.shell.onEvents = [&] {
        if (rig.hosts.size() == 1 && rig.logLines().back() == "log Binding External references in Drawing " + a + " ...")
            rig.letHostDie();
    };
    rig.bind.mnuBindAll_Click();

    ASSERT_EQ(rig.hosts.size(), 2u);
    // The new host's own drawing is neither bound nor saved.
    EXPECT_TRUE(rig.log->matching("Drawing1.dwg.Call Save").isEmpty());
    EXPECT_EQ(rig.logLines().filter(" -  "), (QStringList{"log 1 -  " + a, "log 1 -  " + b}));
    EXPECT_TRUE(rig.logLines().contains("log Error Binding Drawing " + a + " ..."));
}

} // namespace
} // namespace tessaro::testing
