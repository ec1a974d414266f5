#include "job_rig.h"

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

DrawingSpec withLayouts(const QStringList& layouts)
{
    DrawingSpec spec;
    spec.layouts = layouts;
    return spec;
}

// A rig with one drawing open and active, as a print job leaves it before plotting.
struct OpenDrawingRig : JobRig {
    explicit OpenDrawingRig(const QString& fileName = "plan.dwg", const DrawingSpec& spec = {})
    {
        currentDrawingPath = addDrawing(fileName, spec);
        document = host().openDocument(currentDrawingPath);
        log->clear();
    }
    std::shared_ptr<FakeDocument> document;

    QStringList from(const QString& first, const QStringList& prefixes) const
    {
        const QStringList all = entries(prefixes);
        return all.mid(all.indexOf(first));
    }
};

TEST(PlotActiveLayout, ConfiguresTheActiveLayoutInOrderAndPlotsToAFile)
{
    OpenDrawingRig rig;
    rig.options.Copies = 3;
    rig.plotter.PlotActiveLayout();

    const QString pdf = rig.dir.path() + "/plan.pdf";
    EXPECT_EQ(rig.entries({"plan.dwg/Model.", "plan.dwg.Plot.", "plan.dwg.Call", "app.Call"}),
              (QStringList{
                  "app.Call ZoomExtents()",
                  // the reference pass ends with its own zoom and regenerations
                  "app.Call ZoomExtents()",
                  "plan.dwg.Call Regen(1)",
                  "plan.dwg.Call Regen(0)",
                  "plan.dwg/Model.Call RefreshPlotDeviceInfo()",
                  "plan.dwg.Call Regen(0)",
                  "plan.dwg/Model.Put ConfigName=\"DWG To PDF.pc3\"",
                  "plan.dwg/Model.Call GetCanonicalMediaNames()",
                  "plan.dwg/Model.Put CanonicalMediaName=\"ISO_full_bleed_A4_(297.00_x_210.00_MM)\"",
                  "plan.dwg/Model.Put PlotWithPlotStyles=true",
                  "plan.dwg/Model.Get StyleSheet",
                  "plan.dwg/Model.Put StyleSheet=\"monochrome.ctb\"",
                  "plan.dwg/Model.Put PlotType=1",
                  "plan.dwg/Model.Put StandardScale=0",
                  "plan.dwg/Model.Put UseStandardScale=true",
                  "plan.dwg.Plot.Put NumberOfCopies=3",
                  "plan.dwg/Model.Put PlotRotation=1",
                  "plan.dwg/Model.Put CenterPlot=true",
                  "plan.dwg/Model.Call RefreshPlotDeviceInfo()",
                  "plan.dwg.Plot.Put QuietErrorMode=true",
                  "plan.dwg.Plot.Call PlotToFile(\"" + pdf + "\", \"DWG To PDF.pc3\")",
              }));
}

TEST(PlotActiveLayout, CopiesOnlyAboveOneAndPortraitRotation)
{
    for (qint16 copies : {0, 1}) {
        OpenDrawingRig rig;
        rig.options.Copies = copies;
        rig.options.Landscape = false;
        rig.plotter.PlotActiveLayout();
        EXPECT_TRUE(rig.log->matching("plan.dwg.Plot.Put NumberOfCopies").isEmpty()) << copies;
        EXPECT_EQ(rig.log->matching("plan.dwg/Model.Put PlotRotation"), QStringList{"plan.dwg/Model.Put PlotRotation=0"});
    }
}

TEST(PlotActiveLayout, NamedStyleLayoutGetsTheNamedTable)
{
    DrawingSpec spec;
    spec.styleSheet = "acad.stb";
    OpenDrawingRig rig("plan.dwg", spec);
    rig.plotter.PlotActiveLayout();
    EXPECT_EQ(rig.document->activeLayout->stored("StyleSheet").toString(), "monochrome.stb");
}

TEST(PlotActiveLayout, DeviceAndFileFallbacks)
{
    {
        SCOPED_TRACE("a printer gets the device plot with an empty name");
        OpenDrawingRig rig;
        rig.options.CadPrinter = "Office LaserJet";
        rig.plotter.PlotActiveLayout();
        EXPECT_EQ(rig.log->matching("plan.dwg.Plot.Call"), QStringList{"plan.dwg.Plot.Call PlotToDevice(\"\")"});
    }
    {
        SCOPED_TRACE("a refused plot to file falls back to the device with the file name");
        OpenDrawingRig rig;
        rig.host().plotToFileAnswers = {Result::fromValue(false)};
        rig.plotter.PlotActiveLayout();
        const QString pdf = "\"" + rig.dir.path() + "/plan.pdf\"";
        EXPECT_EQ(rig.log->matching("plan.dwg.Plot.Call"),
                  (QStringList{"plan.dwg.Plot.Call PlotToFile(" + pdf + ", \"DWG To PDF.pc3\")",
                               "plan.dwg.Plot.Call PlotToDevice(" + pdf + ")"}));
    }
    {
        SCOPED_TRACE("an upper-case drawing name still plots beside the drawing");
        OpenDrawingRig rig("PLAN.DWG");
        rig.plotter.PlotActiveLayout();
        EXPECT_EQ(rig.host().plotFiles, QStringList{rig.dir.path() + "/PLAN.pdf"});
    }
}

TEST(PlotActiveLayout, StopsOrGivesUpBeforeAnySetting)
{
    {
        SCOPED_TRACE("stop click waiting");
        OpenDrawingRig rig;
        rig.shell.pendingClicks = 1;
        rig.plotter.PlotActiveLayout();
        EXPECT_TRUE(rig.log->matching("app.Call ZoomExtents").isEmpty());
    }
    {
        SCOPED_TRACE("invalid options");
        OpenDrawingRig rig;
        rig.options.CadPrinter = "None";
        rig.plotter.PlotActiveLayout();
        EXPECT_EQ(rig.log->matching("info "),
                  QStringList{"info Printer Not Selected: Please Select a Printer before printing"});
        EXPECT_TRUE(rig.log->matching("app.Call ZoomExtents").isEmpty());
    }
    {
        SCOPED_TRACE("the active drawing is not the job's");
        OpenDrawingRig rig;
        rig.host().openDocument(rig.addDrawing("other.dwg"));
        rig.plotter.PlotActiveLayout();
        EXPECT_TRUE(rig.log->matching("other.dwg/Model.Put").isEmpty());
        EXPECT_TRUE(rig.host().plotFiles.isEmpty());
    }
    {
        SCOPED_TRACE("host error while preparing");
        OpenDrawingRig rig;
        rig.document->activeLayout->failing("RefreshPlotDeviceInfo", 5, "Invalid device");
        rig.plotter.PlotActiveLayout();
        EXPECT_TRUE(rig.log->matching("plan.dwg/Model.Put").isEmpty());
        EXPECT_TRUE(rig.host().plotFiles.isEmpty());
    }
}

TEST(PlotActiveLayout, RefusedSettingsAreSkipped)
{
    OpenDrawingRig rig;
    rig.document->activeLayout->failing("ConfigName", 5, "Invalid device");
    rig.document->activeLayout->failing("StyleSheet", 5, "No such table");
    rig.plotter.PlotActiveLayout();
    EXPECT_EQ(rig.host().plotFiles, QStringList{rig.dir.path() + "/plan.pdf"});
}

TEST(GetLayouts, CountsLayoutsBesideTheModelOrNothingOnStop)
{
    {
        OpenDrawingRig rig("plan.dwg", withLayouts({"Model"}));
        EXPECT_EQ(rig.plotter.GetLayouts(), 0);
    }
    {
        OpenDrawingRig rig("plan.dwg", withLayouts({"Model", "Layout1", "Layout2"}));
        EXPECT_EQ(rig.plotter.GetLayouts(), 2);
    }
    {
        OpenDrawingRig rig("plan.dwg", withLayouts({"Model", "Layout1", "Layout2"}));
        rig.shell.pendingClicks = 1;
        EXPECT_EQ(rig.plotter.GetLayouts(), std::nullopt);
    }
}

TEST(SetLayoutsToPlot, PlotsEveryLayoutWhoseNameLacksModel)
{
    DrawingSpec spec = withLayouts({"Model", "Layout1", "Model plan", "model plan"});
    spec.backgroundPlot = 2;
    OpenDrawingRig rig("PLAN.dwg", spec);
    rig.options.Copies = 2;
    rig.plotter.SetLayoutsToPlot();

    EXPECT_EQ(rig.host().plotFiles, (QStringList{"PLAN_Layout1.pdf", "PLAN_model plan.pdf"}));
    EXPECT_EQ(rig.log->matching("PLAN.dwg.Call SetVariable"),
              QStringList{"PLAN.dwg.Call SetVariable(\"BACKGROUNDPLOT\", 0)"});
    EXPECT_EQ(rig.document->variables.value("BACKGROUNDPLOT").toInt(), 0);
    EXPECT_EQ(rig.document->activeLayout->name(), "PLAN.dwg/model plan");

    const QStringList firstLayout =
        rig.from("PLAN.dwg.Put ActiveLayout=PLAN.dwg/Layout1",
                 {"PLAN.dwg/Layout1.", "PLAN.dwg.Plot.", "PLAN.dwg.Put ActiveLayout", "app.Call"})
            .mid(0, 19);
    EXPECT_EQ(firstLayout, (QStringList{
                               "PLAN.dwg.Put ActiveLayout=PLAN.dwg/Layout1",
                               "app.Call ZoomExtents()",
                               "PLAN.dwg/Layout1.Call RefreshPlotDeviceInfo()",
                               "PLAN.dwg/Layout1.Put ConfigName=\"DWG To PDF.pc3\"",
                               "PLAN.dwg/Layout1.Call RefreshPlotDeviceInfo()",
                               "PLAN.dwg/Layout1.Call GetCanonicalMediaNames()",
                               "PLAN.dwg/Layout1.Put CanonicalMediaName=\"ISO_full_bleed_A4_(297.00_x_210.00_MM)\"",
                               "PLAN.dwg/Layout1.Put PlotWithPlotStyles=true",
                               "PLAN.dwg/Layout1.Get StyleSheet",
                               "PLAN.dwg/Layout1.Put StyleSheet=\"monochrome.ctb\"",
                               "PLAN.dwg/Layout1.Put PlotType=1",
                               "PLAN.dwg/Layout1.Put StandardScale=0",
                               "PLAN.dwg/Layout1.Put UseStandardScale=true",
                               "PLAN.dwg/Layout1.Put PlotRotation=1",
                               "PLAN.dwg/Layout1.Put CenterPlot=true",
                               "PLAN.dwg/Layout1.Call RefreshPlotDeviceInfo()",
                               "PLAN.dwg.Plot.Put QuietErrorMode=true",
                               "PLAN.dwg.Plot.Put NumberOfCopies=2",
                               "PLAN.dwg.Plot.Call PlotToFile(\"PLAN_Layout1.pdf\", \"DWG To PDF.pc3\")",
                           }));
}

TEST(SetLayoutsToPlot, PlotToFileOutcomeCarriesOverALayoutWhosePlotFailed)
{
    OpenDrawingRig rig("PLAN.dwg", withLayouts({"Model", "A", "B", "C"}));
    rig.host().plotToFileAnswers = {Result::fromValue(true), Result::fromError(-5, "Plot failed"),
                                    Result::fromValue(false)};
    rig.plotter.SetLayoutsToPlot();
    EXPECT_EQ(rig.log->matching("PLAN.dwg.Plot.Call"),
              (QStringList{"PLAN.dwg.Plot.Call PlotToFile(\"PLAN_A.pdf\", \"DWG To PDF.pc3\")",
                           "PLAN.dwg.Plot.Call PlotToFile(\"PLAN_B.pdf\", \"DWG To PDF.pc3\")",
                           "PLAN.dwg.Plot.Call PlotToFile(\"PLAN_C.pdf\", \"DWG To PDF.pc3\")",
                           "PLAN.dwg.Plot.Call PlotToDevice()"}));
}

TEST(SetLayoutsToPlot, PrinterPlotsEachLayoutToTheDevice)
{
    OpenDrawingRig rig("PLAN.dwg", withLayouts({"Model", "A", "B"}));
    rig.options.CadPrinter = "Office LaserJet";
    rig.plotter.SetLayoutsToPlot();
    EXPECT_EQ(rig.log->matching("PLAN.dwg.Plot.Call"),
              (QStringList{"PLAN.dwg.Plot.Call PlotToDevice()", "PLAN.dwg.Plot.Call PlotToDevice()"}));
}

TEST(SetLayoutsToPlot, StopDuringTheSecondLayoutSkipsTheThird)
{
    OpenDrawingRig rig("PLAN.dwg", withLayouts({"Model", "L1", "L2", "L3"}));
    rig.host().onPlot = [&](const QString&) {
        if (rig.host().plotFiles.size() == 2)
            rig.shell.pendingClicks = 1;
    };
    rig.plotter.SetLayoutsToPlot();
    EXPECT_EQ(rig.host().plotFiles, (QStringList{"PLAN_L1.pdf", "PLAN_L2.pdf"}));
}

TEST(SetLayoutsToPlot, InvalidOptionsOrAnotherActiveDrawingPlotNothing)
{
    {
        OpenDrawingRig rig("PLAN.dwg", withLayouts({"Model", "A"}));
        rig.options.CadCTB = "";
        rig.plotter.SetLayoutsToPlot();
        EXPECT_EQ(rig.log->matching("info ").size(), 1);
        EXPECT_TRUE(rig.log->matching("PLAN.dwg.Call GetVariable").isEmpty());
        EXPECT_TRUE(rig.host().plotFiles.isEmpty());
    }
    {
        OpenDrawingRig rig("PLAN.dwg", withLayouts({"Model", "A"}));
        rig.host().openDocument(rig.addDrawing("other.dwg", withLayouts({"Model", "B"})));
        rig.plotter.SetLayoutsToPlot();
        EXPECT_TRUE(rig.host().plotFiles.isEmpty());
    }
}

} // namespace
} // namespace tessaro::testing
