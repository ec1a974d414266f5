#pragma once
// A print or bind job wired to a scripted host and a recording main window.
// The window's side (log lines, status text, progress, captions, pointer,
// preview, message boxes, event processing) goes into the same call log as
// the host's calls, so a test sees how the two interleave.

#include "fake_cad_host.h"

#include "cad/cad_connection.h"
#include "plot/drawing_documents.h"
#include "plot/job_context.h"
#include "plot/plotter.h"
#include "plot/print_jobs.h"
#include "xref/bind_job.h"
#include "xref/file_tree.h"
#include "xref/xref_repair.h"

#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <vector>

// Lets test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace tessaro::testing {

struct ShellRow {
    QString path;
    QString fileName;
    bool selected = false;
};

class RecordingShell : public StatusReporter,
                       public MessageBoxes,
                       public WindowControl,
                       public UserInput,
                       public PreviewTarget,
                       public plot::DrawingRows {
public:
    RecordingShell(std::shared_ptr<CallLog> log, StopFlag& stop) : log_(std::move(log)), stop_(stop) {}

    QList<ShellRow> rows;
    // Stop clicks waiting in the input queue; each event pass delivers one.
    int pendingClicks = 0;
    bool answerYes = true;
    QString status = QStringLiteral("Idle");
    QString caption = kStopSearchCaption;
    QString previewFile = QStringLiteral("/before/shown.dwg");
    QString previewHint = QStringLiteral("shown before");

    void addStatusLine(const QString& t) override { log_->add(QStringLiteral("log ") + t); }
    void appendStatusLine(const QString& t) override { log_->add(QStringLiteral("append ") + t); }
    void setStatusText(const QString& t) override
    {
        status = t;
        log_->add(QStringLiteral("status ") + t);
    }
    QString statusText() const override { return status; }
    void setProgress(double v) override { log_->add(QStringLiteral("progress ") + QString::number(v)); }
    void setStopCaption(const QString& c) override
    {
        caption = c;
        log_->add(QStringLiteral("caption ") + c);
    }
    QString stopCaption() const override { return caption; }
    void repaintStatusStrip() override { log_->add(QStringLiteral("repaint")); }

    void information(const QString& title, const QString& text) override
    {
        log_->add(QStringLiteral("info ") + title + QStringLiteral(": ") + text);
    }
    void critical(const QString& title, const QString& text) override
    {
        log_->add(QStringLiteral("critical ") + title + QStringLiteral(": ") + text);
    }
    void plain(const QString& title, const QString& text) override
    {
        log_->add(QStringLiteral("plain ") + title + QStringLiteral(": ") + text);
    }
    bool askYesNo(const QString& title, const QString& text) override
    {
        log_->add(QStringLiteral("ask ") + title);
        lastQuestion = text;
        return answerYes;
    }
    QString lastQuestion;

    void hideMainWindow() override { log_->add(QStringLiteral("hide")); }
    void showMainWindow() override { log_->add(QStringLiteral("show")); }
    void unloadAndEnd() override { log_->add(QStringLiteral("end")); }
    void setBusyPointer(bool busy) override
    {
        log_->add(busy ? QStringLiteral("pointer busy") : QStringLiteral("pointer default"));
    }

    bool inputPending() override { return pendingClicks > 0; }
    void processEvents() override
    {
        log_->add(QStringLiteral("events"));
        if (pendingClicks > 0) {
            --pendingClicks;
            stop_.requested = true;
            log_->add(QStringLiteral("stop clicked"));
        }
        if (onEvents)
            onEvents();
    }
    // Runs each time events are let through, as whatever else happens meanwhile.
    std::function<void()> onEvents;

    QString drawingFileName() const override { return previewFile; }
    QString hint() const override { return previewHint; }
    void setDrawingFileName(const QString& path) override
    {
        previewFile = path;
        log_->add(QStringLiteral("preview ") + path);
    }
    void setHint(const QString& text) override
    {
        previewHint = text;
        log_->add(QStringLiteral("hint ") + text);
    }

    int rowCount() const override { return int(rows.size()); }
    QString rowPath(int row) const override { return rows.at(row).path; }
    QString rowFileName(int row) const override { return rows.at(row).fileName; }
    bool rowSelected(int row) const override { return rows.at(row).selected; }

private:
    std::shared_ptr<CallLog> log_;
    StopFlag& stop_;
};

class JobRig {
public:
    // Reference repairs look at `files` when given, else at the real disk.
    explicit JobRig(const xref::FileTree* files = nullptr);

    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::vector<std::unique_ptr<FakeCadHost>> hosts;
    FakeCadHost& host() { return *hosts.back(); }
    StopFlag stop;
    RecordingShell shell{log, stop};
    ScriptedConnector connector{log};
    cad::CadConnection connection{connector, shell, shell, shell, shell};
    cad::PlotOptions options{QStringLiteral("DWG To PDF.pc3"), QStringLiteral("ISO_full_bleed_A4_(297.00_x_210.00_MM)"),
                             QStringLiteral("monochrome.ctb"), true, 0};
    QString currentDrawingPath;
    bool printLayouts = false;
    QString folderListPath = QStringLiteral("/drawings/");
    plot::JobContext context{connection, shell, shell, stop, shell, shell, shell, options, shell, currentDrawingPath,
                             [this] { return printLayouts; }, [this] { return folderListPath; }};
    xref::LocalFileTree localFiles;
    const xref::FileTree& files;
    xref::XrefRepair repair;
    plot::DrawingDocuments documents;
    plot::Plotter plotter;
    plot::PrintJobs print;
    xref::BindJob bind;
    QTemporaryDir dir;

    // Creates the drawing file (unless `onDisk` is false), lists it as a row
    // and tells the host what it holds; returns its full path.
    QString addDrawing(const QString& fileName, const DrawingSpec& spec = {}, bool onDisk = true,
                       bool selected = true);
    // After this, a connect finds no running host and starts a new one that
    // knows the same drawings.
    void letHostDie();
    // Log entries of the window's side that a user reads: "log " and "append " lines.
    QStringList logLines() const;
    // Entries that start with any of the prefixes, in order.
    QStringList entries(const QStringList& prefixes) const;
};

} // namespace tessaro::testing
