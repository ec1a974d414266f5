#include "plot/plot_rules.h"

#include <gtest/gtest.h>

namespace tessaro::plot {
namespace {

struct RecordedBoxes : MessageBoxes {
    QStringList shown;
    void information(const QString& title, const QString& text) override { shown << title + ": " + text; }
    void critical(const QString&, const QString&) override {}
    void plain(const QString&, const QString&) override {}
    bool askYesNo(const QString&, const QString&) override { return false; }
};

TEST(PlotRules, ValidationShowsTheFirstMissingChoice)
{
    const QString printer = "Printer Not Selected: Please Select a Printer before printing";
    const QString paper = "Paper Not Selected: Please Select a Paper Size before Ploting";
    const QString table = "Plot Style Table Not Selected: Please Select a Plot Style Table before printing";
    struct Case {
        const char* printer;
        const char* paper;
        const char* ctb;
        QString expected;
    };
    const Case cases[] = {
        {"DWG To PDF.pc3", "A4", "monochrome.ctb", ""},
        {"None", "A4", "monochrome.ctb", printer},
        {"none", "A4", "monochrome.ctb", ""}, // only the exact word is the placeholder
        {"", "", "", printer},
        {"-- Select Printer --", "A4", "monochrome.ctb", printer},
        {"DWG To PDF.pc3", "", "monochrome.ctb", paper},
        {"DWG To PDF.pc3", "Select Paper", "", paper},
        {"DWG To PDF.pc3", "A4", "", table},
        {"DWG To PDF.pc3", "A4", "Select a table", table},
        {"DWG To PDF.pc3", "A4", "select.ctb", ""}, // "Select" is matched with its case
    };
    for (const Case& c : cases) {
        RecordedBoxes boxes;
        const bool valid = validatePlotOptions({c.printer, c.paper, c.ctb}, boxes);
        EXPECT_EQ(valid, c.expected.isEmpty()) << c.printer << "|" << c.paper << "|" << c.ctb;
        EXPECT_EQ(boxes.shown, c.expected.isEmpty() ? QStringList() : QStringList{c.expected});
    }
}

TEST(PlotRules, PaperMatchesByCaseFreeEqualityOrExactSubstringFirstWins)
{
    const QStringList names{"Letter", "ISO_full_bleed_A4_(297.00_x_210.00_MM)", "ISO_A4_(297.00_x_210.00_MM)", "A4"};
    EXPECT_EQ(matchCanonicalMedia(names, "LETTER"), "Letter");
    // The first name holding the text wins even though a later one equals it.
    EXPECT_EQ(matchCanonicalMedia(names, "A4"), "ISO_full_bleed_A4_(297.00_x_210.00_MM)");
    // A substring is compared with its case.
    EXPECT_EQ(matchCanonicalMedia(names, "iso_a4"), "");
    EXPECT_EQ(matchCanonicalMedia(names, "Tabloid"), "");
}

TEST(PlotRules, NamedStyleLayoutsGetTheNamedFormOfTheTable)
{
    struct Case {
        const char* current;
        const char* chosen;
        const char* suffix;
        const char* expected;
    };
    const Case cases[] = {
        {"acad.stb", "monochrome.ctb", "ctb", "monochrome.stb"},
        {"acad.STB", "monochrome.ctb", "ctb", "monochrome.ctb"},
        {"acad.ctb", "monochrome.ctb", "ctb", "monochrome.ctb"},
        {"", "monochrome.ctb", "ctb", "monochrome.ctb"},
        {"acad.stb", "myctb.ctb", "ctb", "mystb.stb"},
        {"acad.stb", "myctb.ctb", ".ctb", "myctb.stb"},
        {"acad.stb", "ctbnames", ".ctb", "ctbnames"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(styleSheetFor(c.current, c.chosen, c.suffix), c.expected) << c.current << " " << c.chosen;
}

TEST(PlotRules, FileDevicesAndTheirExtensions)
{
    struct Case {
        const char* device;
        const char* activeLayout;
        const char* paperLayouts;
    };
    const Case cases[] = {
        {"DWG To PDF.pc3", ".pdf", ".pdf"}, // "pdf" comes before "pc3"
        {"DWF6 ePlot.pc3", ".dwf", ".dwf"},
        {"Studio ePlot.pc3", ".dwf", ".pdf"},
        {"PublishToWeb PNG.pc3", ".png", ".png"},
        {"PublishToWeb JPG.pc3", ".jpg", ".jpg"},
        {"MyPlotter.pc3", ".plt", ".plt"},
        {"Office LaserJet", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto active = plotFileExtension(c.device, PlotScope::ActiveLayout);
        const auto layouts = plotFileExtension(c.device, PlotScope::PaperLayouts);
        EXPECT_EQ(active.value_or("none"), c.activeLayout ? c.activeLayout : "none") << c.device;
        EXPECT_EQ(layouts.value_or("none"), c.paperLayouts ? c.paperLayouts : "none") << c.device;
    }
}

TEST(PlotRules, PlotFilesNeverReplaceTheDrawing)
{
    const QString pdf = ".pdf";
    EXPECT_EQ(activeLayoutPlotFile("/home/u/Plans/A1.dwg", pdf), "/home/u/Plans/A1.pdf");
    // Every ".dwg" goes, the folder's too.
    EXPECT_EQ(activeLayoutPlotFile("/home/u/old.dwg files/x.dwg", pdf), "/home/u/old.pdf files/x.pdf");
    EXPECT_EQ(activeLayoutPlotFile("/home/u/PLAN.DWG", pdf), "/home/u/PLAN.pdf");
    EXPECT_EQ(activeLayoutPlotFile("/home/u/a.dxf", pdf), "/home/u/a.pdf");
    EXPECT_EQ(activeLayoutPlotFile("/home/u/x.dwg files/PLAN.DWG", pdf), "/home/u/x.dwg files/PLAN.pdf");
    EXPECT_EQ(activeLayoutPlotFile("/home/u/v1.2/plan", pdf), "/home/u/v1.2/plan.pdf");

    EXPECT_EQ(paperLayoutPlotFile("PLAN.dwg", "Sheet1", pdf), "PLAN_Sheet1.pdf");
    EXPECT_EQ(paperLayoutPlotFile("PLAN.DWG", "Sheet1", pdf), "PLAN_Sheet1.pdf");
    EXPECT_EQ(paperLayoutPlotFile("a.dxf", "Sheet1", pdf), "a_Sheet1.pdf");
    // A layout name cannot lead the file into another folder.
    EXPECT_EQ(paperLayoutPlotFile("Site.dwg", "../../etc/A1", pdf), "Site_.._.._etc_A1.pdf");
}

} // namespace
} // namespace tessaro::plot
