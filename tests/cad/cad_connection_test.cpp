#include "app/shell_fakes.h"
#include "cad/cad_connection.h"
#include "support/scripted_automation.h"

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

struct Host {
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    ScriptedRef app = makeObject("app", log);
    ScriptedRef docs = makeObject("docs", log);
    ScriptedRef doc = makeObject("doc", log);
    Host(int sdi, int count)
    {
        app->property("Application", objectValue(app));
        app->property("ActiveDocument", objectValue(doc));
        app->property("Documents", objectValue(docs));
        app->method("Quit", [](const QVariantList&) { return Result::fromValue({}); });
        docs->property("Count", count);
        docs->method("Add", [](const QVariantList&) { return Result::fromValue({}); });
        doc->method("GetVariable", [sdi](const QVariantList&) { return Result::fromValue(sdi); });
        doc->method("SetVariable", [](const QVariantList&) { return Result::fromValue({}); });
    }
    // The host has gone away: every read of Application says so.
    void vanish() { app->failing("Application", 462, "The automation server does not exist or has stopped running"); }
};

const QStringList kIds{"AutoCAD.Application.17", "AutoCAD.Application.16.2", "AutoCAD.Application.16.1",
                       "AutoCAD.Application.16",  "AutoCAD.Application.15",   "AutoCAD.Application"};

QStringList prefixed(const QString& prefix, const QStringList& ids)
{
    QStringList out;
    for (const QString& id : ids)
        out.push_back(prefix + id);
    return out;
}

// Log entries of the connector and the window, in order.
QStringList shellAndConnector(const CallLog& log)
{
    QStringList out;
    for (const QString& e : log.entries)
        if (e.startsWith("attach ") || e.startsWith("create ") || e.startsWith("append ") || e.startsWith("log ") ||
            e == "hide" || e == "show" || e == "end" || e.startsWith("critical "))
            out.push_back(e);
    return out;
}

struct Connection {
    Host host;
    FakeShell shell{host.log};
    ScriptedConnector connector{host.log};
    cad::CadConnection connection{connector, shell, shell, shell, shell};
    Connection(int sdi = 0, int count = 1) : host(sdi, count) {}
    void attachAs(const QString& id)
    {
        connector.onAttach(id, [this] { return Result::fromValue(objectValue(host.app)); });
    }
};

const QString kThreeTimesText =
    "I tried to Start AutoCAD more then Three Times, \r\n"
    "But Could not start autocad application. Make Sure you are not Running LT version of AutoCAD \r\n"
    "Please Start Autocad manualy and then Re-start Tessaro\r\n"
    "Exiting Tessaro now...";
const QString kCannotStartText = "Could not start autocad application. \r\n"
                                 "Please Start Autocad manualy and then Re-start Tessaro\r\n"
                                 "Exiting Tessaro now...";

TEST(CadConnection, AttachesToVersionIndependentHostAndPreparesIt)
{
    Host host(1, 0);
    FakeShell shell(host.log);
    ScriptedConnector connector(host.log);
    connector.onAttach("AutoCAD.Application", [&] { return Result::fromValue(objectValue(host.app)); });
    cad::CadConnection connection(connector, shell, shell, shell, shell);
    connection.ConnectAutoCAD();
    EXPECT_EQ(connection.AcadApp(), host.app);
    EXPECT_FALSE(connection.StartedAutoCAD());
    EXPECT_TRUE(host.log->entries.contains("doc.Call SetVariable(\"SDI\", 0)"));
    EXPECT_TRUE(host.log->entries.contains("docs.Call Add()"));
}

TEST(CadConnection, ArchitecturalExtensionOfRelease17BecomesTheApplicationObject)
{
    Connection c;
    ScriptedRef release17 = makeObject("acad17", c.host.log);
    release17->method("GetInterfaceObject",
                      [&](const QVariantList&) { return Result::fromValue(objectValue(c.host.app)); });
    c.connector.onAttach("AutoCAD.Application.17", [&] { return Result::fromValue(objectValue(release17)); });
    c.connection.ConnectAutoCAD();

    EXPECT_EQ(c.connection.AcadApp(), c.host.app);
    EXPECT_FALSE(c.connection.StartedAutoCAD());
    EXPECT_EQ(shellAndConnector(*c.host.log), QStringList{"attach AutoCAD.Application.17"});
    EXPECT_TRUE(c.host.log->entries.contains("acad17.Call GetInterfaceObject(\"AecX.AecArchBaseApplication.5.0\")"));
}

TEST(CadConnection, PlainRelease17IsFoundAtTheLastAttachStep)
{
    Connection c;
    // A plain release 17 answers only its own identifier and the
    // version-independent one, and has no architectural extension.
    ScriptedRef release17 = makeObject("acad17", c.host.log);
    release17->failing("GetInterfaceObject", 432, "File name or class name not found during Automation operation");
    c.connector.onAttach("AutoCAD.Application.17", [&] { return Result::fromValue(objectValue(release17)); });
    c.attachAs("AutoCAD.Application");
    c.connection.ConnectAutoCAD();

    EXPECT_EQ(c.connection.AcadApp(), c.host.app);
    EXPECT_FALSE(c.connection.StartedAutoCAD());
    EXPECT_EQ(shellAndConnector(*c.host.log), prefixed("attach ", kIds));
    EXPECT_TRUE(c.host.log->entries.contains("app.Put Visible=true"));
}

TEST(CadConnection, StartsInTheBackgroundWhenNothingRuns)
{
    Connection c;
    c.connector.onCreate("AutoCAD.Application.17", [] { return Result::fromError(429, "cannot create"); });
    c.connector.onCreate("AutoCAD.Application.16.2", [&] { return Result::fromValue(objectValue(c.host.app)); });
    c.connection.ConnectAutoCAD();

    QStringList expected = prefixed("attach ", kIds);
    expected << "append Opening Autocad in Background. Please Wait... "
             << "hide"
             << "create AutoCAD.Application.17"
             << "create AutoCAD.Application.16.2"
             << "show";
    EXPECT_EQ(shellAndConnector(*c.host.log), expected);
    EXPECT_EQ(c.connection.AcadApp(), c.host.app);
    EXPECT_TRUE(c.connection.StartedAutoCAD());
    // Made visible only once the window is back, and before the host is prepared.
    const QStringList& log = c.host.log->entries;
    EXPECT_GT(log.indexOf("app.Put Visible=true"), log.indexOf("show"));
    EXPECT_LT(log.indexOf("app.Put Visible=true"), log.indexOf("doc.Call GetVariable(\"SDI\")"));
}

TEST(CadConnection, GivesUpWhenNoIdentifierCanBeStarted)
{
    Connection c;
    c.connection.ConnectAutoCAD();

    QStringList expected = prefixed("attach ", kIds);
    expected << "append Opening Autocad in Background. Please Wait... "
             << "hide" << prefixed("create ", kIds) << "critical Coult not start AutoCAD: " + kCannotStartText
             << "end";
    EXPECT_EQ(shellAndConnector(*c.host.log), expected);
    EXPECT_EQ(c.connection.AcadApp(), nullptr);
    EXPECT_FALSE(c.connection.StartedAutoCAD());
    EXPECT_TRUE(c.connection.programEnded());
    EXPECT_FALSE(c.host.log->entries.contains("app.Put Visible=true"));
}

TEST(CadConnection, SwitchesOnlySingleDocumentModeOff)
{
    struct Case {
        int sdi;
        bool switched;
    };
    for (const Case& k : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(k.sdi);
        Connection c(k.sdi, 1);
        c.attachAs("AutoCAD.Application.16");
        c.connection.ConnectAutoCAD();
        EXPECT_EQ(c.host.log->entries.contains("doc.Call SetVariable(\"SDI\", 0)"), k.switched);
        EXPECT_EQ(c.host.log->matching("doc.Call SetVariable").size(), k.switched ? 1 : 0);
    }
}

TEST(CadConnection, AddsADrawingOnlyWhenNoneIsOpen)
{
    for (int count : {0, 1, 3}) {
        SCOPED_TRACE(count);
        Connection c(0, count);
        c.attachAs("AutoCAD.Application");
        c.connection.ConnectAutoCAD();
        EXPECT_EQ(c.host.log->matching("docs.Call Add").size(), count == 0 ? 1 : 0);
    }
}

TEST(CadConnection, NewDrawingIsAddedEvenThoughTheSdiProbeFails)
{
    Connection c(0, 0);
    c.host.app->failing("ActiveDocument", 91, "No active document");
    c.attachAs("AutoCAD.Application");
    c.connection.ConnectAutoCAD();
    EXPECT_TRUE(c.host.log->entries.contains("docs.Call Add()"));
}

TEST(CadConnection, FourthConnectShowsTheMessageAndEndsEvenWhenTheHostIsReachable)
{
    Connection c;
    c.attachAs("AutoCAD.Application");
    for (int i = 0; i < 3; ++i)
        c.connection.ConnectAutoCAD();
    ASSERT_FALSE(c.connection.programEnded());
    c.host.log->clear();

    c.connection.ConnectAutoCAD();
    EXPECT_EQ(shellAndConnector(*c.host.log),
              (QStringList{"critical Coult not start AutoCAD: " + kThreeTimesText, "end"}));
    EXPECT_TRUE(c.connection.programEnded());
    EXPECT_EQ(c.connection.ConnectTries(), 4);
}

TEST(CadConnection, ResettingGuardResetsOnlyBeforeTheReconnectOfADeadHost)
{
    struct Case {
        const char* name;
        bool resetting;
        bool appSet;
        bool ended;
    };
    const Case cases[] = {
        // A dead host after three tries: only the resetting guard gets a fresh count.
        {"plain guard, dead host", false, true, true},
        {"resetting guard, dead host", true, true, false},
        // No application object yet: the first connect is never preceded by a reset.
        {"resetting guard, no object", true, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Connection c;
        c.attachAs("AutoCAD.Application");
        for (int i = 0; i < 3; ++i)
            c.connection.ConnectAutoCAD();
        if (k.appSet)
            c.host.vanish();
        else
            c.connection.setAcadApp(nullptr);
        ScriptedRef fresh = makeObject("fresh", c.host.log);
        fresh->property("Application", objectValue(fresh));
        c.connector.onAttach("AutoCAD.Application", [&] { return Result::fromValue(objectValue(fresh)); });

        if (k.resetting)
            c.connection.EnsureAutoCADResetting();
        else
            c.connection.EnsureAutoCAD();
        EXPECT_EQ(c.connection.programEnded(), k.ended);
        if (!k.ended) {
            EXPECT_EQ(c.connection.AcadApp(), fresh);
            EXPECT_EQ(c.connection.ConnectTries(), 1);
        }
    }
}

TEST(CadConnection, AliveTest)
{
    struct Case {
        const char* name;
        long number;
        const char* description;
        bool alive;
    };
    const Case cases[] = {
        {"answers", 0, "", true},
        {"server gone", 462, "The automation server does not exist or has stopped running", false},
        {"negative number", -2147023174, "The server does not exist", true},
        {"other failure", 5, "Invalid procedure call", true},
        {"case differs", 462, "server Does Not Exist", true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Connection c;
        if (k.number != 0)
            c.host.app->failing("Application", k.number, k.description);
        c.connection.setAcadApp(c.host.app);
        EXPECT_EQ(c.connection.IsAutoCADAlive(), k.alive);
    }
    Connection none;
    EXPECT_TRUE(none.connection.IsAutoCADAlive());
}

TEST(CadConnection, QuitClosesTheHostBetweenEventPassesAndKeepsTheStartedFlag)
{
    Connection c;
    c.connector.onCreate("AutoCAD.Application.17", [&] { return Result::fromValue(objectValue(c.host.app)); });
    c.connection.ConnectAutoCAD();
    ASSERT_TRUE(c.connection.StartedAutoCAD());
    c.host.log->clear();

    c.connection.QuitAutoCAD();
    EXPECT_EQ(c.host.log->entries, (QStringList{"events", "app.Call Quit()", "events"}));
    EXPECT_EQ(c.connection.AcadApp(), nullptr);
    EXPECT_TRUE(c.connection.StartedAutoCAD());

    c.host.log->clear();
    c.connection.QuitAutoCAD();
    EXPECT_TRUE(c.host.log->entries.isEmpty());
}

} // namespace
} // namespace tessaro::testing
