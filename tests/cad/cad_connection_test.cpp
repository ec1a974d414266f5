#include "cad/cad_connection.h"
#include "support/scripted_automation.h"

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

struct RecordingShell : StatusReporter, MessageBoxes, WindowControl, UserInput {
    std::shared_ptr<CallLog> log;
    explicit RecordingShell(std::shared_ptr<CallLog> l) : log(std::move(l)) {}
    void addStatusLine(const QString& t) override { log->add("log " + t); }
    void appendStatusLine(const QString& t) override { log->add("append " + t); }
    void setStatusText(const QString&) override {}
    QString statusText() const override { return {}; }
    void setProgress(double) override {}
    void setStopCaption(const QString&) override {}
    QString stopCaption() const override { return {}; }
    void information(const QString& title, const QString&) override { log->add("info " + title); }
    void critical(const QString& title, const QString& text) override { log->add("critical " + title + ": " + text); }
    void plain(const QString& title, const QString&) override { log->add("plain " + title); }
    bool askYesNo(const QString&, const QString&) override { return true; }
    void hideMainWindow() override { log->add("hide"); }
    void showMainWindow() override { log->add("show"); }
    void unloadAndEnd() override { log->add("end"); }
    void setBusyPointer(bool) override {}
    bool inputPending() override { return false; }
    void processEvents() override {}
};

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
        docs->property("Count", count);
        docs->method("Add", [](const QVariantList&) { return Result::fromValue({}); });
        doc->method("GetVariable", [sdi](const QVariantList&) { return Result::fromValue(sdi); });
        doc->method("SetVariable", [](const QVariantList&) { return Result::fromValue({}); });
    }
};

TEST(CadConnection, AttachesToVersionIndependentHostAndPreparesIt)
{
    Host host(1, 0);
    RecordingShell shell(host.log);
    ScriptedConnector connector(host.log);
    connector.onAttach("AutoCAD.Application", [&] { return Result::fromValue(objectValue(host.app)); });
    cad::CadConnection connection(connector, shell, shell, shell, shell);
    connection.ConnectAutoCAD();
    EXPECT_EQ(connection.AcadApp(), host.app);
    EXPECT_FALSE(connection.StartedAutoCAD());
    EXPECT_TRUE(host.log->entries.contains("doc.Call SetVariable(\"SDI\", 0)"));
    EXPECT_TRUE(host.log->entries.contains("docs.Call Add()"));
}

} // namespace
} // namespace tessaro::testing
