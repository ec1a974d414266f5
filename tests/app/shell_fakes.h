#pragma once
// Stand-ins for the main window and its surroundings that write what the
// connection and the start-up and shutdown sequences do into the shared call
// log.

#include "app/message_boxes.h"
#include "app/shell_window.h"
#include "app/status_reporter.h"
#include "app/user_input.h"
#include "app/window_control.h"
#include "support/scripted_automation.h"

namespace tessaro::testing {

struct FakeShell : ShellWindow, StatusReporter, MessageBoxes, WindowControl, UserInput {
    std::shared_ptr<CallLog> log;
    QPointF position{0, 0};
    bool minimised = false;
    QString caption = kStopSearchCaption;

    explicit FakeShell(std::shared_ptr<CallLog> l) : log(std::move(l)) {}

    QPointF positionTwips() const override { return position; }
    void setPositionTwips(QPointF p) override
    {
        position = p;
        log->add(QStringLiteral("window position %1,%2").arg(p.x()).arg(p.y()));
    }
    bool isMinimised() const override { return minimised; }
    void setupDrawingListColumns() override { log->add("window columns"); }
    void placeProgressBar() override { log->add("window place progress"); }
    void resetProgressBar() override { log->add("window reset progress"); }
    void setPrintAllEnabled(bool e) override { log->add(e ? "window print all on" : "window print all off"); }
    void clickLandscape() override { log->add("window landscape"); }
    void setHelpFile(const QString& p) override { log->add("window help " + p); }
    void recordGeometry() override { log->add("window record geometry"); }
    void closeFolderTree() override { log->add("window close tree"); }
    void closeHelpWindows() override { log->add("window close help"); }
    void unloadOtherWindows() override { log->add("window unload others"); }

    void addStatusLine(const QString& t) override { log->add("log " + t); }
    void appendStatusLine(const QString& t) override { log->add("append " + t); }
    void setStatusText(const QString&) override {}
    QString statusText() const override { return {}; }
    void setProgress(double) override {}
    void setStopCaption(const QString& c) override { caption = c; }
    QString stopCaption() const override { return caption; }

    void information(const QString& title, const QString&) override { log->add("info " + title); }
    void critical(const QString& title, const QString& text) override { log->add("critical " + title + ": " + text); }
    void plain(const QString& title, const QString&) override { log->add("plain " + title); }
    bool askYesNo(const QString&, const QString&) override { return true; }

    void hideMainWindow() override { log->add("hide"); }
    void showMainWindow() override { log->add("show"); }
    void unloadAndEnd() override { log->add("end"); }
    void setBusyPointer(bool) override {}

    bool inputPending() override { return false; }
    void processEvents() override { log->add("events"); }
};

// A host with open drawings, as the connection finds it.
struct FakeHost {
    std::shared_ptr<CallLog> log;
    ScriptedRef app;
    ScriptedRef docs;
    QList<ScriptedRef> drawings;

    FakeHost(std::shared_ptr<CallLog> l, int openDrawings) : log(std::move(l))
    {
        app = makeObject("app", log);
        docs = makeObject("docs", log);
        ScriptedRef active = makeObject("active", log);
        app->property("Application", objectValue(app));
        app->property("Documents", objectValue(docs));
        app->property("ActiveDocument", objectValue(active));
        app->method("Quit", [](const QVariantList&) { return Result::fromValue({}); });
        active->method("GetVariable", [](const QVariantList&) { return Result::fromValue(0); });
        QList<ObjectRef> items;
        for (int i = 1; i <= openDrawings; ++i) {
            ScriptedRef d = makeObject(QStringLiteral("drawing%1").arg(i), log);
            d->method("Close", [](const QVariantList&) { return Result::fromValue({}); });
            drawings.push_back(d);
            items.push_back(d);
        }
        docs->property("Count", openDrawings);
        docs->method("Items", [items](const QVariantList&) { return Result::fromValue(objectList(items)); });
        docs->method("Add", [](const QVariantList&) { return Result::fromValue({}); });
    }
    void vanish() { app->failing("Application", 462, "The automation server does not exist or has stopped running"); }
};

} // namespace tessaro::testing
