#include "app/shutdown_sequence.h"

#include "app/settings_store.h"
#include "cad/cad_connection.h"
#include "cad/plot_options.h"
#include "shell_fakes.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

enum class HostState { Attached, Started, Lost, None };

struct Shutdown {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    FakeHost host{log, 2};
    FakeShell shell{log};
    ScriptedConnector connector{log};
    QTemporaryDir dir;
    QString settingsPath = dir.filePath("Tessaro.conf");
    SettingsStore settings{settingsPath};
    cad::CadConnection connection{connector, shell, shell, shell, shell};
    cad::PlotOptions options{"0", "0", "0"};
    ShutdownSequence shutdown{shell, settings, connection, shell, options};

    explicit Shutdown(HostState state)
    {
        const auto answer = [this] { return Result::fromValue(objectValue(host.app)); };
        if (state == HostState::Started)
            connector.onCreate("AutoCAD.Application.17", answer);
        else if (state != HostState::None)
            connector.onAttach("AutoCAD.Application", answer);
        if (state != HostState::None)
            connection.ConnectAutoCAD();
        if (state == HostState::Lost)
            host.vanish();
        log->clear();
    }
    QVariant stored(const QString& key) const
    {
        return QSettings(settingsPath, QSettings::IniFormat).value("Settings/" + key);
    }
    QStringList hostCalls() const
    {
        QStringList out;
        for (const QString& e : log->entries)
            if (e.startsWith("app.") || e.startsWith("docs.") || e.startsWith("drawing") || e == "events")
                out.push_back(e);
        return out;
    }
};

TEST(ShutdownSequence, UnloadRequestClosesTheTreeThenTheHelpWindows)
{
    Shutdown s(HostState::None);
    s.shutdown.unloadRequest();
    EXPECT_EQ(s.log->entries, (QStringList{"window close tree", "window close help"}));
}

TEST(ShutdownSequence, UnloadSavesPositionAndPlotChoices)
{
    Shutdown s(HostState::None);
    s.shell.position = QPointF(1500.5, 960);
    s.options = {"DWG To PDF.pc3", "A4", "acad.ctb"};
    s.shutdown.unload();
    EXPECT_EQ(s.log->entries.first(), "window unload others");
    EXPECT_EQ(s.stored("MainLeft").toString(), "1500.5");
    EXPECT_EQ(s.stored("MainTop").toString(), "960");
    EXPECT_EQ(s.stored("CadPrinter").toString(), "DWG To PDF.pc3");
    EXPECT_EQ(s.stored("CadPaper").toString(), "A4");
    EXPECT_EQ(s.stored("CadCTB").toString(), "acad.ctb");
}

TEST(ShutdownSequence, FirstRunExitWritesTheDefaultsBack)
{
    Shutdown s(HostState::None);
    s.shell.position = QPointF(1000, 1000);
    s.shutdown.unload();
    for (const char* key : {"CadPrinter", "CadPaper", "CadCTB"})
        EXPECT_EQ(s.stored(key).toString(), "0") << key;
    EXPECT_EQ(s.stored("MainLeft").toString(), "1000");
}

TEST(ShutdownSequence, MinimisedWindowWritesNothing)
{
    Shutdown s(HostState::None);
    {
        QSettings raw(s.settingsPath, QSettings::IniFormat);
        raw.setValue("Settings/MainLeft", "2400");
    }
    s.shell.minimised = true;
    s.shell.position = QPointF(-32000, -32000);
    s.options = {"DWG To PDF.pc3", "A4", "acad.ctb"};
    s.shutdown.unload();
    EXPECT_EQ(s.stored("MainLeft").toString(), "2400");
    EXPECT_EQ(QSettings(s.settingsPath, QSettings::IniFormat).allKeys(), QStringList{"Settings/MainLeft"});
}

TEST(ShutdownSequence, EmptyPlotChoiceKeepsTheEarlierValue)
{
    Shutdown s(HostState::None);
    {
        QSettings raw(s.settingsPath, QSettings::IniFormat);
        raw.setValue("Settings/CadPaper", "A3");
    }
    s.options = {"DWG To PDF.pc3", "", "acad.ctb"};
    s.shutdown.unload();
    EXPECT_EQ(s.stored("CadPaper").toString(), "A3");
    EXPECT_EQ(s.stored("CadPrinter").toString(), "DWG To PDF.pc3");
}

TEST(ShutdownSequence, UnloadClosesTheHostsDrawingsAndQuitsOnlyAStartedHost)
{
    const QStringList closing{"app.Get Application", "app.Get Application", "app.Get Documents", "docs.Get Count",
                              "docs.Call Items()",  "drawing1.Call Close(false)", "drawing2.Call Close(false)"};
    struct Case {
        const char* name;
        HostState state;
        QStringList calls;
    };
    const Case cases[] = {
        {"attached host keeps running", HostState::Attached, closing},
        {"started host is quit", HostState::Started, closing + QStringList{"events", "app.Call Quit()", "events"}},
        {"lost host is dropped", HostState::Lost, {"app.Get Application"}},
        {"no host", HostState::None, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Shutdown s(k.state);
        s.shutdown.unload();
        EXPECT_EQ(s.hostCalls(), k.calls);
        s.shutdown.end();
        EXPECT_EQ(s.connection.AcadApp(), nullptr);
    }
}

TEST(ShutdownSequence, ExitCommandLetsEventsThroughBeforeEachDrawingAndLeavesNothingForTheUnload)
{
    Shutdown s(HostState::Started);
    s.shutdown.exitCommand();
    EXPECT_EQ(s.hostCalls(),
              (QStringList{"app.Get Application", "app.Get Application", "app.Get Documents", "docs.Get Count",
                           "docs.Call Items()", "events", "drawing1.Call Close(false)", "events",
                           "drawing2.Call Close(false)", "events", "app.Call Quit()", "events"}));
    EXPECT_EQ(s.connection.AcadApp(), nullptr);

    s.log->clear();
    s.shutdown.unload();
    EXPECT_TRUE(s.hostCalls().isEmpty());
}

TEST(ShutdownSequence, ExitCommandDropsALostHostWithoutTouchingIt)
{
    Shutdown s(HostState::Lost);
    s.shutdown.exitCommand();
    EXPECT_EQ(s.hostCalls(), QStringList{"app.Get Application"});
    EXPECT_EQ(s.connection.AcadApp(), nullptr);
}

} // namespace
} // namespace tessaro::testing
