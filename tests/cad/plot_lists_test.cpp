#include "cad/cad_connection.h"
#include "cad/plot_lists.h"
#include "quiet_shell.h"
#include "support/scripted_automation.h"

#include <gtest/gtest.h>

#include <map>

namespace tessaro::testing {
namespace {

// A list box that records what the fill operations do to it.
struct RecordedList : cad::OptionList {
    QStringList items;
    QString text = QStringLiteral("initial");
    QStringList operations;
    void clear() override
    {
        items.clear();
        operations.push_back(QStringLiteral("clear"));
    }
    void addItem(const QString& item) override { items.push_back(item); }
    void setText(const QString& t) override
    {
        text = t;
        operations.push_back(QStringLiteral("text ") + t);
    }
    int count() const override { return static_cast<int>(items.size()); }
};

// A host with one drawing open whose model-space layout knows a few devices,
// each with its own canonical papers; a paper's localised name is its
// canonical name with "loc:" in front.
struct PlotHost {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    ScriptedRef app = makeObject("app", log);
    ScriptedRef docs = makeObject("docs", log);
    ScriptedRef doc = makeObject("doc", log);
    ScriptedRef modelSpace = makeObject("ms", log);
    ScriptedRef layout = makeObject("layout", log);
    QStringList devices{"None", "DWF6 ePlot.pc3", "PDF writer.pc3", "PDF writer large.pc3"};
    std::map<QString, QStringList> papersOf;
    QStringList styles{"monochrome.ctb", "acad.stb"};
    QuietShell shell;
    ScriptedConnector connector{log};
    cad::CadConnection connection{connector, shell, shell, shell, shell};

    explicit PlotHost(int openDrawings = 1)
    {
        app->property("Application", objectValue(app));
        app->property("ActiveDocument", objectValue(doc));
        app->property("Documents", objectValue(docs));
        app->property("Visible", false);
        docs->property("Count", openDrawings);
        docs->method("Add", [](const QVariantList&) { return Result::fromValue({}); });
        doc->property("ModelSpace", objectValue(modelSpace));
        doc->method("GetVariable", [](const QVariantList&) { return Result::fromValue(0); });
        modelSpace->property("Layout", objectValue(layout));
        layout->property("ConfigName", QStringLiteral("None"));
        layout->property("PaperUnits", 0);
        layout->method("RefreshPlotDeviceInfo", [](const QVariantList&) { return Result::fromValue({}); });
        layout->method("GetPlotDeviceNames", [this](const QVariantList&) { return Result::fromValue(devices); });
        layout->method("GetCanonicalMediaNames", [this](const QVariantList&) {
            return Result::fromValue(papersOf[layout->stored("ConfigName").toString()]);
        });
        layout->method("GetLocaleMediaName", [](const QVariantList& args) {
            return Result::fromValue(QStringLiteral("loc:") + args.value(0).toString());
        });
        layout->method("GetPlotStyleTableNames", [this](const QVariantList&) { return Result::fromValue(styles); });
        connector.onAttach("AutoCAD.Application", [this] { return Result::fromValue(objectValue(app)); });
    }
};

TEST(FillPlotLists, FillsDevicesPapersAndStylesWithPlaceholders)
{
    PlotHost host;
    host.papersOf["None"] = {"ISO_A4_(210.00_x_297.00_MM)", "Letter", "ARCH_full_bleed_D", "A4", "A3  , A4",
                             "a4 lower case", "ANSI_A_(8.50_x_11.00_Inches)"};
    RecordedList printers, papers, styles;
    cad::FillPlotLists(host.connection, printers, papers, styles);

    EXPECT_EQ(printers.items, host.devices); // "None" is listed like any device
    EXPECT_EQ(printers.text, "Select a Printer");
    EXPECT_EQ(printers.operations, (QStringList{"clear", "text Select a Printer"}));

    // Shortcuts first; then canonical names with a capital A that are not
    // part of the shortcut text "A0  , A1  , A3  , A4".
    EXPECT_EQ(papers.items, (QStringList{"A0", "A1", "A3", "A4", "ISO_A4_(210.00_x_297.00_MM)", "ARCH_full_bleed_D",
                                         "ANSI_A_(8.50_x_11.00_Inches)"}));
    EXPECT_EQ(papers.text, "Select a Paper");

    EXPECT_EQ(styles.items, host.styles);
    EXPECT_EQ(styles.text, "Select Plot Style Table");

    EXPECT_FALSE(host.log->entries.contains("docs.Call Add()"));
    EXPECT_TRUE(host.log->entries.contains("layout.Call RefreshPlotDeviceInfo()"));
}

TEST(FillPlotLists, OnlyTheFirstThirtyCanonicalNamesAreCandidates)
{
    PlotHost host;
    QStringList canonical;
    for (int i = 0; i < 35; ++i)
        canonical.push_back(QStringLiteral("Sheet A-%1").arg(i));
    host.papersOf["None"] = canonical;
    RecordedList printers, papers, styles;
    cad::FillPlotLists(host.connection, printers, papers, styles);
    ASSERT_EQ(papers.items.size(), 4 + 30);
    EXPECT_EQ(papers.items.at(4), "Sheet A-0");
    EXPECT_EQ(papers.items.last(), "Sheet A-29");
}

TEST(FillPlotLists, AddsADrawingWhenNoneIsOpen)
{
    PlotHost host(0);
    RecordedList printers, papers, styles;
    cad::FillPlotLists(host.connection, printers, papers, styles);
    EXPECT_TRUE(host.log->entries.contains("docs.Call Add()"));
    EXPECT_EQ(printers.items, host.devices);
}

TEST(FillPlotLists, ListFailingOnTheHostIsLeftAsItWas)
{
    PlotHost host;
    host.layout->failing("GetPlotStyleTableNames", 5, "Invalid procedure call");
    RecordedList printers, papers, styles;
    styles.items = {"kept.ctb"};
    cad::FillPlotLists(host.connection, printers, papers, styles);
    EXPECT_EQ(printers.items, host.devices);
    EXPECT_EQ(styles.items, QStringList{"kept.ctb"});
    EXPECT_EQ(styles.text, "initial");
}

TEST(FillPaperList, LastMatchingDeviceWinsAndPixAndCustomAreLeftOut)
{
    PlotHost host;
    host.papersOf["PDF writer.pc3"] = {"ISO_A4", "Pix_640x480"};
    host.papersOf["PDF writer large.pc3"] = {"ISO_A0", "Custom_1", "ISO_A1", "User Pix"};
    RecordedList papers;
    cad::FillPaperList(host.connection, papers, "PDF writer");

    EXPECT_EQ(papers.items, (QStringList{"loc:ISO_A0", "loc:ISO_A1"}));
    EXPECT_EQ(papers.text, "Select a Paper");
    // Each matching device rebuilt the list in turn.
    EXPECT_EQ(papers.operations,
              (QStringList{"clear", "text Select a Paper", "clear", "text Select a Paper"}));
    EXPECT_EQ(host.layout->stored("ConfigName").toString(), "PDF writer large.pc3");
    EXPECT_EQ(host.layout->stored("PaperUnits").toInt(), 1);
    EXPECT_EQ(host.log->matching("layout.Put ConfigName"),
              (QStringList{"layout.Put ConfigName=\"PDF writer.pc3\"",
                           "layout.Put ConfigName=\"PDF writer large.pc3\""}));
}

TEST(FillPaperList, EmptyPrinterNameMatchesEveryDevice)
{
    PlotHost host;
    host.papersOf["PDF writer large.pc3"] = {"ISO_A0"};
    RecordedList papers;
    cad::FillPaperList(host.connection, papers, QString());
    EXPECT_EQ(host.log->matching("layout.Put ConfigName").size(), host.devices.size());
    EXPECT_EQ(papers.items, QStringList{"loc:ISO_A0"});
}

TEST(FillPaperList, InitialPrinterTextStopsAfterSettingPaperUnits)
{
    PlotHost host;
    RecordedList papers;
    papers.items = {"kept"};
    cad::FillPaperList(host.connection, papers, "Select A Printer");
    EXPECT_EQ(host.layout->stored("PaperUnits").toInt(), 1);
    EXPECT_TRUE(host.log->matching("layout.Put ConfigName").isEmpty());
    EXPECT_EQ(papers.items, QStringList{"kept"});
    EXPECT_TRUE(papers.operations.isEmpty());
}

TEST(FillPaperList, HostFailuresArePassedOver)
{
    PlotHost host;
    host.papersOf["DWF6 ePlot.pc3"] = {"ISO_A4", "ISO_A3"};
    host.layout->failing("PaperUnits", 5, "Invalid procedure call");
    int calls = 0;
    host.layout->method("GetLocaleMediaName", [&calls](const QVariantList& args) {
        if (++calls == 1)
            return Result::fromError(5, "Invalid procedure call");
        return Result::fromValue(args.value(0).toString());
    });
    RecordedList papers;
    cad::FillPaperList(host.connection, papers, "DWF6");
    // The paper whose localised name failed is left out, not listed twice.
    EXPECT_EQ(papers.items, QStringList{"ISO_A3"});
}

} // namespace
} // namespace tessaro::testing
