#pragma once
// A main window stand-in for the plot option list tests: reports go nowhere,
// messages are kept so a test can show them, no input is ever waiting.

#include "app/message_boxes.h"
#include "app/status_reporter.h"
#include "app/user_input.h"
#include "app/window_control.h"

#include <QCoreApplication>
#include <QStringList>

namespace tessaro::testing {

struct QuietShell : StatusReporter, MessageBoxes, WindowControl, UserInput {
    QStringList messages;
    void addStatusLine(const QString&) override {}
    void appendStatusLine(const QString&) override {}
    void setStatusText(const QString&) override {}
    QString statusText() const override { return {}; }
    void setProgress(double) override {}
    void setStopCaption(const QString&) override {}
    QString stopCaption() const override { return {}; }
    void information(const QString&, const QString& text) override { messages.push_back(text); }
    void critical(const QString&, const QString& text) override { messages.push_back(text); }
    void plain(const QString&, const QString& text) override { messages.push_back(text); }
    bool askYesNo(const QString&, const QString&) override { return true; }
    void hideMainWindow() override {}
    void showMainWindow() override {}
    void unloadAndEnd() override { messages.push_back(QStringLiteral("program ended")); }
    void setBusyPointer(bool) override {}
    bool inputPending() override { return false; }
    void processEvents() override { QCoreApplication::processEvents(); }
};

} // namespace tessaro::testing
