#include "xref/bind_job.h"

#include "plot/batch_job_steps.h"
#include "xref/xref_repair.h"

namespace tessaro::xref {

using automation::ObjectRef;
using automation::Result;

namespace {

const QString kEllipsis = QStringLiteral(" ...");

QString confirmationText()
{
    return QStringList{
        QStringLiteral("Binding the External references will overwrite the original drawings"),
        QString(),
        QStringLiteral("before proceeding with this command, make sure"),
        QStringLiteral("1. You have backed up your original drawings in a different location. "),
        QStringLiteral("2. The folder and the drawings are not write protected. "),
        QStringLiteral("3. You have write access to these folders."),
        QString(),
        QStringLiteral("Do You want to proceed with binding external references Now? "),
    }.join(QStringLiteral("\r\n"));
}

} // namespace

BindJob::BindJob(plot::JobContext& context, plot::DrawingDocuments& documents)
    : context_(context), documents_(documents)
{
}

plot::DrawingOutcome BindJob::bindDrawing(const QString& path, QStringList& bound, QStringList& failed)
{
    plot::JobContext& c = context_;
    StatusReporter& status = c.status;
    status.addStatusLine(QStringLiteral("Opening Drawing ") + path + kEllipsis);
    if (stopAfterEvents(c.input, c.stop))
        return plot::DrawingOutcome::Stopped;
    c.preview.setDrawingFileName(path);
    c.preview.setHint(path);
    const bool opened = documents_.OpenDrawing(path, false);
    if (stopAfterEvents(c.input, c.stop))
        return plot::DrawingOutcome::Stopped;
    if (!opened)
        status.addStatusLine(QStringLiteral("Error Opening Drawing ") + path + kEllipsis);
    const bool activated = documents_.ActivateDrawing(path, true);

    if (!opened || !activated) {
        status.addStatusLine(QStringLiteral("Error Opening Drawing ") + path + kEllipsis);
        failed.push_back(path);
        return plot::DrawingOutcome::Abandoned;
    }

    status.addStatusLine(QStringLiteral("Binding External references in Drawing ") + path + kEllipsis);
    if (stopAfterEvents(c.input, c.stop))
        return plot::DrawingOutcome::Stopped;
    if (BindExternalReferences()) {
        bound.push_back(path);
    } else {
        status.addStatusLine(QStringLiteral("Error Binding Drawing ") + path + kEllipsis);
        if (!saveError_.isEmpty())
            status.addStatusLine(saveError_);
        failed.push_back(path);
    }
    status.addStatusLine(QStringLiteral("Closing Drawing ") + path + kEllipsis);
    documents_.CloseActiveDrawing();
    return plot::DrawingOutcome::Done;
}

void BindJob::mnuBindAll_Click()
{
    plot::JobContext& c = context_;
    StatusReporter& status = c.status;
    if (plot::batchJobRunning(status))
        return;
    QStringList bound;
    QStringList failed;

    status.setStopCaption(kStopBindingCaption);
    const QString savedStatus = status.statusText();
    const QString savedPreviewFile = c.preview.drawingFileName();
    const QString savedPreviewHint = c.preview.hint();
    c.stop.requested = false;

    QStringList paths;
    const int rowCount = c.rows.rowCount();
    for (int row = 0; row < rowCount; ++row)
        if (c.rows.rowSelected(row))
            paths.push_back(plot::rowDrawingPath(c.rows, row));

    status.addStatusLine(QStringLiteral("The selected drawing will be processed now ... "));
    status.addStatusLine(QStringLiteral(
        "During this process you can press the 'stop binding' button to interupt this procedure..."));

    if (c.messages.askYesNo(QStringLiteral("Ready to bind External References?"), confirmationText())) {
        const qsizetype total = paths.size();
        for (qsizetype i = 0; i < total; ++i) {
            if (c.connection.programEnded())
                break;
            const QString& path = paths.at(i);
            const qsizetype number = i + 1;
            c.CurrentDrawingPath = path;
            status.setStatusText(QStringLiteral("Processing %1 of %2 ...").arg(number).arg(total));
            status.setProgress(plot::batchPercent(number, total));
            c.window.setBusyPointer(true);
            if (!plot::drawingFileExists(path))
                continue;

            const plot::DrawingOutcome outcome = bindDrawing(path, bound, failed);
            if (outcome == plot::DrawingOutcome::Stopped)
                break;
            if (outcome == plot::DrawingOutcome::Abandoned)
                continue;

            c.window.setBusyPointer(false);
            status.setStatusText(savedStatus);
            status.setProgress(0);
        }
    }

    status.setStatusText(savedStatus);
    status.setProgress(0);
    c.window.setBusyPointer(false);
    plot::logNumberedList(
        status, QStringLiteral("There was some error and the following files could not be Processed:"), failed);
    plot::logNumberedList(
        status, QStringLiteral("The external References were bound in these drawings Successfully: "), bound);
    c.preview.setDrawingFileName(savedPreviewFile);
    c.preview.setHint(savedPreviewHint);

    plot::finishBatchJob(status, c.stop, QStringLiteral("binding was Cancelled by User ..."));
}

bool BindJob::BindExternalReferences()
{
    plot::JobContext& c = context_;
    saveError_.clear();
    c.connection.EnsureAutoCADResetting();
    ObjectRef doc = automation::get(c.connection.application(), QStringLiteral("ActiveDocument")).object();
    // Never bind and save some other drawing: a host started afresh by the
    // guard above, or another one attached to, has its own drawing active.
    if (!doc || !plot::documentBelongsTo(automation::get(doc, QStringLiteral("Name")).string(), c.CurrentDrawingPath))
        return false;
    const QString folder = automation::get(doc, QStringLiteral("Path")).string();
    int references = 0;
    int unresolved = 0;
    int boundCount = 0;

    ObjectRef blocks = automation::get(doc, QStringLiteral("Blocks")).object();
    for (const ObjectRef& block : automation::call(blocks, QStringLiteral("Items")).objects()) {
        // Nothing is saved when the user stops half way.
        if (stopAfterPendingInput(c.input, c.stop))
            return false;
        if (!automation::get(block, QStringLiteral("IsXRef")).boolean())
            continue;
        ++references;
        if (!probeXrefDatabase(block).ok()) {
            ++unresolved;
            continue;
        }
        ++boundCount;
        const QString name = automation::get(block, QStringLiteral("Name")).string();
        ObjectRef byName = automation::call(blocks, QStringLiteral("Item"), {name}).object();
        automation::call(byName, QStringLiteral("Bind"), {false});
    }

    Result saved = automation::call(doc, QStringLiteral("Save"));
    bool result = saved.ok();
    if (!saved.ok())
        saveError_ = saved.description();

    const QString drawing = folder + QLatin1Char('/') + automation::get(doc, QStringLiteral("Name")).string();
    if (references == 0) {
        c.status.addStatusLine(QStringLiteral("Could not locate any external References in ") + drawing);
        result = false;
    }
    if (unresolved > 0) {
        c.status.addStatusLine(QStringLiteral("Could not process %1 of %2 external References in ")
                                   .arg(unresolved)
                                   .arg(references) +
                               drawing);
        if (unresolved > boundCount)
            result = false;
    }
    return result;
}

} // namespace tessaro::xref
