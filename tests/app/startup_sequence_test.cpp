#include "app/startup_sequence.h"

#include "app/settings_store.h"
#include "cad/cad_connection.h"
#include "cad/plot_options.h"
#include "shell_fakes.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

struct Startup {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    FakeHost host{log, 1};
    FakeShell shell{log};
    ScriptedConnector connector{log};
    QTemporaryDir dir;
    QString settingsPath = dir.filePath("Tessaro.conf");
    std::unique_ptr<SettingsStore> settings;
    cad::CadConnection connection{connector, shell, shell, shell, shell};
    cad::PlotOptions options;

    bool load()
    {
        settings = std::make_unique<SettingsStore>(settingsPath);
        options.Landscape = false;
        StartupSequence startup(shell, *settings, connection, shell, options, "/opt/tessaro/help.chm");
        return startup.load();
    }
    void attachable() { connector.onAttach("AutoCAD.Application", [this] { return Result::fromValue(objectValue(host.app)); }); }
    // The window and log steps, without the host traffic.
    QStringList shellSteps() const
    {
        QStringList out;
        for (const QString& e : log->entries)
            if (e.startsWith("window ") || e.startsWith("log ") || e.startsWith("append ") || e == "hide" ||
                e == "show" || e == "end")
                out.push_back(e);
        return out;
    }
};

TEST(StartupSequence, FirstRunAttachesAndPreparesTheWindowInOrder)
{
    Startup s;
    s.attachable();
    ASSERT_TRUE(s.load());

    EXPECT_EQ(s.shellSteps(), (QStringList{
                                  "window position 1000,1000",
                                  "window columns",
                                  "window place progress",
                                  "window reset progress",
                                  "log Please use the Directroy list to Select your drawing's Folder.",
                                  "log During the Search, Press 'Stop Search' to stop searching the files.",
                                  "window print all off",
                                  "window landscape",
                                  "window help /opt/tessaro/help.chm",
                                  "window record geometry",
                              }));
    EXPECT_EQ(s.options.CadPaper, "0");
    EXPECT_EQ(s.options.CadPrinter, "0");
    EXPECT_EQ(s.options.CadCTB, "0");
    EXPECT_TRUE(s.options.Landscape);
    EXPECT_EQ(s.connection.ConnectTries(), 1);
    EXPECT_EQ(s.connection.AcadApp(), s.host.app);
}

TEST(StartupSequence, RestoresSavedPositionAndPlotChoices)
{
    Startup s;
    s.attachable();
    {
        QSettings raw(s.settingsPath, QSettings::IniFormat);
        raw.setValue("Settings/MainLeft", "2400");
        raw.setValue("Settings/MainTop", "wide");
        raw.setValue("Settings/CadPrinter", "DWG To PDF.pc3");
        raw.setValue("Settings/CadPaper", "A4");
        raw.setValue("Settings/CadCTB", "monochrome.ctb");
    }
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.shell.position, QPointF(2400, 1000));
    EXPECT_EQ(s.options.CadPrinter, "DWG To PDF.pc3");
    EXPECT_EQ(s.options.CadPaper, "A4");
    EXPECT_EQ(s.options.CadCTB, "monochrome.ctb");
}

TEST(StartupSequence, StartedHostPutsItsLineBeforeTheWelcomeLines)
{
    Startup s;
    s.connector.onCreate("AutoCAD.Application.17", [&] { return Result::fromValue(objectValue(s.host.app)); });
    ASSERT_TRUE(s.load());
    const QStringList steps = s.shellSteps();
    const QStringList lines = steps.filter(QRegularExpression("^(log|append) "));
    EXPECT_EQ(lines, (QStringList{
                         "append Opening Autocad in Background. Please Wait... ",
                         "log Please use the Directroy list to Select your drawing's Folder.",
                         "log During the Search, Press 'Stop Search' to stop searching the files.",
                     }));
    // The connection shows the window again before the rest of the load.
    EXPECT_LT(steps.indexOf("show"), steps.indexOf("window columns"));
    EXPECT_TRUE(s.connection.StartedAutoCAD());
}

TEST(StartupSequence, ConnectsASecondTimeWhenTheHostDoesNotAnswer)
{
    Startup s;
    s.host.vanish();
    s.attachable();
    ASSERT_TRUE(s.load());
    EXPECT_EQ(s.log->matching("attach AutoCAD.Application.17").size(), 2);
    EXPECT_EQ(s.connection.ConnectTries(), 2);
}

TEST(StartupSequence, StopsLoadingWhenTheConnectionGivesUp)
{
    Startup s;
    EXPECT_FALSE(s.load());
    EXPECT_EQ(s.log->entries.last(), "end");
    EXPECT_TRUE(s.log->matching("window columns").isEmpty());
    EXPECT_TRUE(s.log->matching("log ").isEmpty());
}

} // namespace
} // namespace tessaro::testing
