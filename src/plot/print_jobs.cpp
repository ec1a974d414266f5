#include "plot/print_jobs.h"

#include "plot/batch_job_steps.h"
#include "plot/plot_rules.h"

namespace tessaro::plot {

namespace {

const QString kOpeningDrawing = QStringLiteral("Opening Drawing ");
const QString kErrorOpening = QStringLiteral("Error Opening Drawing ");
const QString kEllipsis = QStringLiteral(" ...");

} // namespace

PrintJobs::PrintJobs(JobContext& context, DrawingDocuments& documents, Plotter& plotter)
    : context_(context), documents_(documents), plotter_(plotter)
{
}

void PrintJobs::Command2_Click()
{
    run(Command::AllButton);
}

void PrintJobs::mnuAllPrint_Click()
{
    run(Command::AllMenu);
}

void PrintJobs::mnuPrintMultiple_Click()
{
    run(Command::Selected);
}

DrawingOutcome PrintJobs::printDrawing(Command command, const QString& path, QStringList& printed,
                                                 QStringList& failed)
{
    JobContext& c = context_;
    StatusReporter& status = c.status;
    status.addStatusLine(kOpeningDrawing + path + kEllipsis);
    if (command == Command::AllButton) {
        c.stop.requested = false;
        if (stopAfterPendingInput(c.input, c.stop))
            return DrawingOutcome::Stopped;
    } else {
        if (command == Command::AllMenu)
            c.stop.requested = false;
        if (stopAfterEvents(c.input, c.stop))
            return DrawingOutcome::Stopped;
    }

    c.preview.setDrawingFileName(path);
    c.preview.setHint(path);

    const bool opened = documents_.OpenDrawing(path, true);
    if (command == Command::Selected) {
        if (stopAfterEvents(c.input, c.stop))
            return DrawingOutcome::Stopped;
        if (!opened)
            status.addStatusLine(kErrorOpening + path + kEllipsis);
    } else {
        if (!opened)
            status.addStatusLine(kErrorOpening + path + kEllipsis);
        if (stopAfterEvents(c.input, c.stop))
            return DrawingOutcome::Stopped;
    }

    const bool activated = documents_.ActivateDrawing(path, true);
    if (!activated || !opened) {
        status.addStatusLine(kErrorOpening + path + kEllipsis);
        failed.push_back(path);
        return DrawingOutcome::Abandoned;
    }

    // The host the drawing is open in; a host started in its place holds none of it.
    const automation::ObjectRef host = c.connection.AcadApp();
    const std::optional<qint32> layouts = plotter_.GetLayouts();
    QString entry;
    if (c.printLayouts() && layouts.value_or(0) > 0) {
        status.addStatusLine(QStringLiteral("Printing All Layouts of ") + path + kEllipsis);
        if (stopAfterEvents(c.input, c.stop))
            return DrawingOutcome::Stopped;
        plotter_.SetLayoutsToPlot();
        entry = QStringLiteral("All Layouts of ") + path;
    } else {
        status.addStatusLine(QStringLiteral("Printing Model Space from Drawing ") + path + kEllipsis);
        if (stopAfterEvents(c.input, c.stop))
            return DrawingOutcome::Stopped;
        plotter_.PlotActiveLayout();
        entry = path;
    }
    // A host that went away during the plot printed nothing.
    if (c.connection.AcadApp() == host && c.connection.IsAutoCADAlive())
        printed.push_back(entry);
    else
        failed.push_back(path);

    const QString closing = QStringLiteral("Closing Drawing ") + path + kEllipsis;
    if (command == Command::AllMenu) {
        status.addStatusLine(closing);
        if (stopAfterPendingInput(c.input, c.stop))
            return DrawingOutcome::Stopped;
    } else {
        status.appendStatusLine(closing);
    }
    documents_.CloseActiveDrawing();
    return DrawingOutcome::Done;
}

void PrintJobs::run(Command command)
{
    JobContext& c = context_;
    StatusReporter& status = c.status;
    if (batchJobRunning(status) || !validatePlotOptions(c.options, c.messages))
        return;

    QString savedStatus;
    QString progressText;
    QString savedPreviewFile;
    QString savedPreviewHint;
    const auto savePreview = [&] {
        savedPreviewFile = c.preview.drawingFileName();
        savedPreviewHint = c.preview.hint();
    };

    // The drawings are fixed when the job starts; the list may change while
    // the job lets window events through.
    QStringList paths;
    const int rowCount = c.rows.rowCount();
    for (int row = 0; row < rowCount; ++row)
        if (command != Command::Selected || c.rows.rowSelected(row))
            paths.push_back(rowDrawingPath(c.rows, row));

    switch (command) {
    case Command::AllButton:
        savePreview();
        savedStatus = status.statusText();
        status.setStopCaption(kStopPrintingCaption);
        if (rowCount > 0)
            status.addStatusLine(QStringLiteral("Printing all drawings from ") + c.rows.rowPath(0) +
                                 QStringLiteral(" now ... "));
        status.addStatusLine(QStringLiteral(
            "During this process, you can press the 'stop printing' button to interupt this procedure..."));
        break;
    case Command::AllMenu:
        savedStatus = status.statusText();
        status.setStopCaption(kStopPrintingCaption);
        c.stop.requested = false;
        break;
    case Command::Selected:
        status.setStopCaption(kStopPrintingCaption);
        savedStatus = status.statusText();
        savePreview();
        c.stop.requested = false;
        status.addStatusLine(QStringLiteral("The selected drawing will be processed now ... "));
        status.addStatusLine(QStringLiteral(
            "During this process you can press the 'stop printing' button to interupt this procedure..."));
        break;
    }

    QStringList printed;
    QStringList failed;
    const qsizetype total = paths.size();
    for (qsizetype i = 0; i < total; ++i) {
        // A host connection that gave up has ended the program.
        if (c.connection.programEnded())
            break;
        const qsizetype number = i + 1;
        const QString& path = paths.at(i);

        c.window.setBusyPointer(true);
        status.setProgress(batchPercent(number, total));
        switch (command) {
        case Command::AllButton:
            // Read again per drawing, but never the job's own progress text,
            // which a drawing that failed to open leaves behind.
            if (status.statusText() != progressText)
                savedStatus = status.statusText();
            progressText = QStringLiteral("Processing %1 of %2 ...").arg(number).arg(total);
            status.setStatusText(progressText);
            break;
        case Command::AllMenu:
            status.setStatusText(QStringLiteral("Processing ..."));
            status.addStatusLine(QStringLiteral("Printing All Drawings in ") + c.folderListPath() +
                                 QStringLiteral(" now ..."));
            status.addStatusLine(
                QStringLiteral("You can press the 'stop printing' button to interupt this procedure any time ...."));
            status.repaintStatusStrip();
            break;
        case Command::Selected:
            status.setStatusText(QStringLiteral("Processing %1 of %2 ...").arg(number).arg(total));
            break;
        }
        // A selected drawing that has gone from disk is passed over without a word.
        if (command == Command::Selected && !drawingFileExists(path))
            continue;

        c.CurrentDrawingPath = path;
        if (!path.isEmpty()) {
            const DrawingOutcome outcome = printDrawing(command, path, printed, failed);
            if (outcome == DrawingOutcome::Stopped)
                break;
            if (outcome == DrawingOutcome::Abandoned)
                continue;
        }

        c.window.setBusyPointer(false);
        if (command != Command::AllMenu) {
            status.setStatusText(savedStatus);
            status.setProgress(0);
        }
    }

    status.setStatusText(savedStatus);
    status.setProgress(0);
    c.window.setBusyPointer(false);

    logNumberedList(status, QStringLiteral("There was some error and the following files could not be printed:"),
                    failed);
    logNumberedList(status, QStringLiteral("The Following Drawings Printed Successfully on ") + c.options.CadPrinter,
                    printed);

    if (command == Command::AllMenu) {
        c.preview.setDrawingFileName(QString());
        c.preview.setHint(QString());
    } else {
        c.preview.setDrawingFileName(savedPreviewFile);
        c.preview.setHint(savedPreviewHint);
    }

    finishBatchJob(status, c.stop, QStringLiteral("Printing was Cancelled by User ..."));
}

} // namespace tessaro::plot
