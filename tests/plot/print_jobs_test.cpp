#include "job_rig.h"

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

using Command = void (plot::PrintJobs::*)();

const QString kStopHint =
    "log During this process, you can press the 'stop printing' button to interupt this procedure...";
const QString kSelectedIntro = "log The selected drawing will be processed now ... ";
const QString kSelectedStopHint =
    "log During this process you can press the 'stop printing' button to interupt this procedure...";
const QString kPrintedHeading = "log The Following Drawings Printed Successfully on DWG To PDF.pc3";
const QString kFailedHeading = "log There was some error and the following files could not be printed:";

QStringList plotted(const QString& path, bool scrolledClose = false)
{
    return {"log Opening Drawing " + path + " ...", "log Printing Model Space from Drawing " + path + " ...",
            (scrolledClose ? "log Closing Drawing " : "append Closing Drawing ") + path + " ..."};
}

QStringList numbered(const QString& heading, const QStringList& entries)
{
    QStringList out{heading};
    for (qsizetype i = 0; i < entries.size(); ++i)
        out << "log " + QString::number(i + 1) + " -  " + entries.at(i);
    return out;
}

TEST(PrintJobs, EmptyListLogsOnlyTheOpeningLinesAndReady)
{
    struct Case {
        const char* name;
        Command command;
        QStringList lines;
    };
    const Case cases[] = {
        {"button", &plot::PrintJobs::Command2_Click, {kStopHint, "log Ready"}},
        {"print all", &plot::PrintJobs::mnuAllPrint_Click, {"log Ready"}},
        {"print selected", &plot::PrintJobs::mnuPrintMultiple_Click, {kSelectedIntro, kSelectedStopHint, "log Ready"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobRig rig;
        (rig.print.*c.command)();
        EXPECT_EQ(rig.logLines(), c.lines);
        EXPECT_EQ(rig.shell.caption, kStopSearchCaption);
        EXPECT_EQ(rig.log->matching("caption "),
                  (QStringList{"caption " + kStopPrintingCaption, "caption " + kStopSearchCaption}));
    }
}

TEST(PrintJobs, InvalidOptionsShowOneMessageAndStartNothing)
{
    JobRig rig;
    rig.addDrawing("a.dwg");
    rig.options.CadPaper = "-- Select Paper --";
    rig.print.Command2_Click();
    EXPECT_EQ(rig.log->entries,
              QStringList{"info Paper Not Selected: Please Select a Paper Size before Ploting"});
}

TEST(PrintJobs, ButtonReportsAMissingDrawingAsFailedAndGoesOn)
{
    JobRig rig;
    const QString a = rig.addDrawing("a.dwg");
    const QString b = rig.addDrawing("b.dwg", {}, false);
    const QString c = rig.addDrawing("c.dwg");
    rig.print.Command2_Click();

    const QStringList expected = QStringList{"log Printing all drawings from " + rig.dir.path() + "/ now ... ", kStopHint} +
                                 plotted(a) +
                                 QStringList{"log Opening Drawing " + b + " ...", "log Error Opening Drawing " + b + " ...",
                                             "log Error Opening Drawing " + b + " ..."} +
                                 plotted(c) + numbered(kFailedHeading, {b}) + numbered(kPrintedHeading, {a, c}) +
                                 QStringList{"log Ready"};
    EXPECT_EQ(rig.logLines(), expected);
    EXPECT_EQ(rig.host().plotFiles, (QStringList{rig.dir.path() + "/a.pdf", rig.dir.path() + "/c.pdf"}));
    EXPECT_TRUE(rig.host().open.isEmpty());
    // The drawing that failed left its progress text up; the job still ends
    // with the text it found.
    EXPECT_EQ(rig.shell.status, "Idle");
    // The preview shows again what it showed before the job.
    EXPECT_EQ(rig.shell.previewFile, "/before/shown.dwg");
    EXPECT_EQ(rig.shell.previewHint, "shown before");
}

TEST(PrintJobs, ButtonShowsProgressPerDrawingAndRestoresTheStatus)
{
    JobRig rig;
    for (const char* name : {"a.dwg", "b.dwg", "c.dwg"})
        rig.addDrawing(name);
    rig.print.Command2_Click();
    EXPECT_EQ(rig.entries({"status ", "progress "}),
              (QStringList{"progress 33", "status Processing 1 of 3 ...", "status Idle", "progress 0",
                           "progress 66", "status Processing 2 of 3 ...", "status Idle", "progress 0",
                           "progress 100", "status Processing 3 of 3 ...", "status Idle", "progress 0",
                           "status Idle", "progress 0"}));
}

TEST(PrintJobs, SelectedSkipsAMissingDrawingSilently)
{
    JobRig rig;
    const QString a = rig.addDrawing("a.dwg");
    rig.addDrawing("b.dwg", {}, false);
    const QString c = rig.addDrawing("c.dwg");
    rig.addDrawing("d.dwg", {}, true, false);
    rig.print.mnuPrintMultiple_Click();

    EXPECT_EQ(rig.logLines(), (QStringList{kSelectedIntro, kSelectedStopHint} + plotted(a) + plotted(c) +
                               numbered(kPrintedHeading, {a, c}) + QStringList{"log Ready"}));
    EXPECT_EQ(rig.log->matching("status Processing"),
              (QStringList{"status Processing 1 of 3 ...", "status Processing 2 of 3 ...",
                           "status Processing 3 of 3 ..."}));
}

TEST(PrintJobs, SelectedWithNothingSelectedPrintsNothing)
{
    JobRig rig;
    rig.addDrawing("a.dwg", {}, true, false);
    rig.print.mnuPrintMultiple_Click();
    EXPECT_EQ(rig.logLines(), (QStringList{kSelectedIntro, kSelectedStopHint, "log Ready"}));
    EXPECT_TRUE(rig.log->matching("docs.Call Open").isEmpty());
}

TEST(PrintJobs, PrintAllRepeatsItsHintsPerDrawingAndClearsThePreview)
{
    JobRig rig;
    QStringList paths;
    for (const char* name : {"a.dwg", "b.dwg", "c.dwg"})
        paths << rig.addDrawing(name);
    rig.print.mnuAllPrint_Click();

    QStringList expected;
    for (const QString& path : paths)
        expected << "log Printing All Drawings in /drawings/ now ..."
                 << "log You can press the 'stop printing' button to interupt this procedure any time ...."
                 << plotted(path, true);
    expected << numbered(kPrintedHeading, paths) << "log Ready";
    EXPECT_EQ(rig.logLines(), expected);
    EXPECT_EQ(rig.log->matching("status "),
              (QStringList{"status Processing ...", "status Processing ...", "status Processing ...", "status Idle"}));
    EXPECT_EQ(rig.shell.previewFile, "");
    EXPECT_EQ(rig.shell.previewHint, "");
}

TEST(PrintJobs, LayoutsArePlottedOnlyWhenTickedAndPresent)
{
    DrawingSpec sheets;
    sheets.layouts = QStringList{"Model", "Layout1", "Layout2"};
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "ticked" : "not ticked");
        JobRig rig;
        rig.printLayouts = ticked;
        const QString model = rig.addDrawing("model.dwg");
        const QString paper = rig.addDrawing("paper.dwg", sheets);
        rig.print.Command2_Click();

        // The layouts are counted either way.
        EXPECT_EQ(rig.log->matching("model.dwg.Layouts.Get Count").size(), 1);
        EXPECT_EQ(rig.log->matching("paper.dwg.Layouts.Get Count").size(), 1);
        const QStringList printed = rig.logLines().filter(" -  ");
        if (ticked) {
            EXPECT_EQ(printed, (QStringList{"log 1 -  " + model, "log 2 -  All Layouts of " + paper}));
            EXPECT_TRUE(rig.logLines().contains("log Printing All Layouts of " + paper + " ..."));
            EXPECT_EQ(rig.host().plotFiles,
                      (QStringList{rig.dir.path() + "/model.pdf", "paper_Layout1.pdf", "paper_Layout2.pdf"}));
        } else {
            EXPECT_EQ(printed, (QStringList{"log 1 -  " + model, "log 2 -  " + paper}));
        }
    }
}

TEST(PrintJobs, StopClickWhileTheSecondOfFiveDrawingsPlots)
{
    struct Case {
        const char* name;
        Command command;
        int printedCount;
        bool cancelled;
        bool thirdOpeningLogged;
    };
    const Case cases[] = {
        // seen at the closing line's stop point
        {"print all", &plot::PrintJobs::mnuAllPrint_Click, 2, true, false},
        // seen inside the close, then at the third drawing's first stop point
        {"print selected", &plot::PrintJobs::mnuPrintMultiple_Click, 2, true, true},
        // seen inside the close; the third drawing clears the flag before looking
        {"button", &plot::PrintJobs::Command2_Click, 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobRig rig;
        QStringList paths;
        for (int i = 1; i <= 5; ++i)
            paths << rig.addDrawing(QString("d%1.dwg").arg(i));
        rig.host().onPlot = [&](const QString& document) {
            if (document == "d2.dwg")
                rig.shell.pendingClicks = 1;
        };
        (rig.print.*c.command)();

        const QStringList lines = rig.logLines();
        EXPECT_EQ(lines.filter(" -  "), numbered(kPrintedHeading, paths.mid(0, c.printedCount)).mid(1));
        EXPECT_EQ(lines.contains("log Printing was Cancelled by User ..."), c.cancelled);
        EXPECT_EQ(lines.contains("log Opening Drawing " + paths.at(2) + " ..."), c.thirdOpeningLogged);
        EXPECT_EQ(lines.back(), "log Ready");
        // The second drawing was never closed.
        EXPECT_NE(rig.host().document("d2.dwg"), nullptr);
        EXPECT_FALSE(rig.stop.requested);
        EXPECT_EQ(rig.shell.caption, kStopSearchCaption);
    }
}

TEST(PrintJobs, CommandsArrivingWhileAJobRunsAreNotStartedInsideIt)
{
    JobRig rig;
    const QString a = rig.addDrawing("a.dwg");
    const QString b = rig.addDrawing("b.dwg");
    rig.host().onPlot = [&](const QString& document) {
        if (document != "a.dwg")
            return;
        rig.print.mnuAllPrint_Click();
        rig.print.Command2_Click();
        rig.bind.mnuBindAll_Click();
    };
    rig.print.mnuPrintMultiple_Click();
    EXPECT_EQ(rig.logLines(), (QStringList{kSelectedIntro, kSelectedStopHint} + plotted(a) + plotted(b) +
                               numbered(kPrintedHeading, {a, b}) + QStringList{"log Ready"}));
    EXPECT_TRUE(rig.log->matching("ask ").isEmpty());
}

TEST(PrintJobs, HostDyingCostsOnlyTheDrawingBeingPrinted)
{
    // The host goes while the second drawing plots, or just before its plot,
    // when the plot's own guard starts a new host that does not hold it.
    for (bool beforePlot : {false, true}) {
        for (Command command : {&plot::PrintJobs::Command2_Click, &plot::PrintJobs::mnuAllPrint_Click,
                                &plot::PrintJobs::mnuPrintMultiple_Click}) {
            SCOPED_TRACE(beforePlot ? "before the plot" : "during the plot");
            JobRig rig;
            const QString a = rig.addDrawing("a.dwg");
            const QString b = rig.addDrawing("b.dwg");
            const QString c = rig.addDrawing("c.dwg");
            if (beforePlot) {
                rig.shell.onEvents = [&] {
                    if (rig.hosts.size() == 1 && rig.logLines().back().startsWith("log Printing Model Space") &&
                        rig.logLines().back().contains("b.dwg"))
                        rig.letHostDie();
                };
            } else {
                rig.host().onPlot = [&](const QString& document) {
                    if (document == "b.dwg")
                        rig.letHostDie();
                };
            }
            (rig.print.*command)();

            ASSERT_EQ(rig.hosts.size(), 2u);
            EXPECT_EQ(rig.hosts.back()->plotFiles, QStringList{rig.dir.path() + "/c.pdf"});
            const QStringList lines = rig.logLines();
            EXPECT_EQ(lines.filter(" -  "), (QStringList{"log 1 -  " + b, "log 1 -  " + a, "log 2 -  " + c}));
            EXPECT_TRUE(lines.contains(kFailedHeading));
            EXPECT_EQ(lines.back(), "log Ready");
        }
    }
}

TEST(PrintJobs, JobEndsWhenNoHostCanBeStartedAgain)
{
    JobRig rig;
    const QString a = rig.addDrawing("a.dwg");
    const QString b = rig.addDrawing("b.dwg");
    const QString c = rig.addDrawing("c.dwg");
    rig.connector.onCreate("AutoCAD.Application.17", [] { return Result::fromError(429, "Cannot create"); });
    rig.host().onPlot = [&](const QString& document) {
        if (document == "a.dwg")
            rig.letHostDie();
    };
    rig.print.Command2_Click();

    EXPECT_EQ(rig.log->matching("end"), QStringList{"end"});
    const QStringList lines = rig.logLines();
    EXPECT_FALSE(lines.contains("log Opening Drawing " + c + " ..."));
    // Both failed: the first lost its host, the second found none.
    EXPECT_EQ(lines.filter(" -  "), (QStringList{"log 1 -  " + a, "log 2 -  " + b}));
    EXPECT_TRUE(lines.contains(kFailedHeading));
    EXPECT_EQ(lines.back(), "log Ready");
}

} // namespace
} // namespace tessaro::testing
