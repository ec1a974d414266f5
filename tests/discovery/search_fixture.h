#pragma once
// A small generated folder tree and a recording stand-in for the window
// around a drawing search.

#include "app/status_reporter.h"
#include "app/user_input.h"
#include "app/window_control.h"
#include "discovery/drawing_list_model.h"
#include "discovery/drawing_search.h"
#include "discovery/search_window.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace tessaro::testing {

// root/
//   a.dwg (1536 bytes)   B.DWG (2048 bytes)   c.txt   plans (no extension)
//   .x.dwg (hidden)      .hidden/h.dwg
//   sub1/d.dwg           sub1/deep/e.dwg      sub2/ (empty)
struct DrawingTree {
    QTemporaryDir dir;
    QString root = QDir::cleanPath(dir.path());

    DrawingTree()
    {
        file("a.dwg", 1536);
        file("B.DWG", 2048);
        file("c.txt", 10);
        file("plans", 10);
        file(".x.dwg", 10);
        file(".hidden/h.dwg", 10);
        file("sub1/d.dwg", 100);
        file("sub1/deep/e.dwg", 100);
        QDir(root).mkpath("sub2");
    }

    void file(const QString& relative, int size)
    {
        const QString path = root + "/" + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(QByteArray(size, 'x'));
    }
};

// The status log, the stop button and the search controls of a window, with
// a script for the moments at which input is pending.
struct SearchShell : StatusReporter, WindowControl, UserInput, discovery::SearchWindow {
    QStringList lines;
    QString caption;
    StopFlag stop;
    QString folder;
    QString pattern = QStringLiteral("*.DWG");
    bool subFolders = false;
    int plotListFills = 0;
    int printAllEnabled = 0;
    QStringList widened;
    // Called on every pending-input test; gives whether input is waiting.
    std::function<bool()> pending = [] { return false; };
    // What processing the waiting input does (a stop button click, say).
    std::function<void()> onEvents = [] {};

    // StatusReporter
    void addStatusLine(const QString& text) override { lines.push_back(text); }
    void appendStatusLine(const QString& text) override { lines.push_back(text); }
    void setStatusText(const QString&) override {}
    QString statusText() const override { return {}; }
    void setProgress(double) override {}
    void setStopCaption(const QString& text) override { caption = text; }
    QString stopCaption() const override { return caption; }
    // WindowControl
    void hideMainWindow() override {}
    void showMainWindow() override {}
    void unloadAndEnd() override {}
    void setBusyPointer(bool) override {}
    // UserInput
    bool inputPending() override { return pending(); }
    void processEvents() override { onEvents(); }
    // SearchWindow
    QString folderPath() const override { return folder; }
    QString filePattern() const override { return pattern; }
    bool includeSubFolders() const override { return subFolders; }
    void fillPlotListsIfEmpty() override { ++plotListFills; }
    void enablePrintAll() override { ++printAllEnabled; }
    void widenFolderList(const QString& f) override { widened.push_back(f); }
    void widenStatusLog(const QString&) override {}

    // What the stop button does while a search runs.
    void clickStop()
    {
        stop.requested = true;
        addStatusLine(QStringLiteral("Searching Cancelled By User ... Double click on a folder to resume search"));
    }
};

struct SearchFixture {
    DrawingTree tree;
    SearchShell shell;
    discovery::DrawingListModel list;
    discovery::DrawingSearch search{list, shell, shell, shell, shell, shell.stop};

    SearchFixture() { shell.folder = tree.root; }

    QStringList fileNames() const
    {
        QStringList names;
        for (int i = 0; i < list.rowCount(); ++i)
            names.push_back(list.row(i).FileName);
        return names;
    }
    QStringList foundLines(int count) const
    {
        return {QStringLiteral("Found %1 Darwings in %2").arg(count).arg(shell.folder),
                "Press Shift + Mouse Button or Ctrl + Mouse Button to select multiple files ",
                "Right Click the mouse button on selected drawings for options to print."};
    }
    QString searching(const QString& relative) const
    {
        return "Searching ... " + tree.root + relative + " ...";
    }
};

} // namespace tessaro::testing
