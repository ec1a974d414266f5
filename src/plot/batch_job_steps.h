#pragma once
// Steps the print and bind jobs take alike: the guard against a second job,
// the progress figure, the numbered report and the closing lines.

#include "app/status_reporter.h"
#include "app/user_input.h"

#include <QStringList>

namespace tessaro::plot {

// What became of one drawing of a job: done, abandoned after a failed open
// (the end-of-drawing steps are skipped), or stopped by the user.
enum class DrawingOutcome { Done, Abandoned, Stopped };

// Logs the heading, then each entry as "<n> -  <entry>" numbered from 1;
// nothing at all for an empty list.
inline void logNumberedList(StatusReporter& status, const QString& heading, const QStringList& entries)
{
    if (entries.isEmpty())
        return;
    status.addStatusLine(heading);
    for (qsizetype i = 0; i < entries.size(); ++i)
        status.addStatusLine(QString::number(i + 1) + QStringLiteral(" -  ") + entries.at(i));
}

// Percentage of a batch reached with drawing `number` of `total`, whole
// numbers only.
inline int batchPercent(qint64 number, qint64 total)
{
    return total > 0 ? static_cast<int>(number * 100 / total) : 0;
}

// True while a print or bind job runs: its stop button says so. A job
// command that arrives meanwhile (the window stays live while a job lets
// events through) is not started inside the running one.
inline bool batchJobRunning(const StatusReporter& status)
{
    const QString caption = status.stopCaption();
    return caption == kStopPrintingCaption || caption == kStopBindingCaption;
}

// Ends a batch job: after a stop the cancel line comes first and "Ready"
// before the caption goes back; otherwise "Ready" is the very last step.
inline void finishBatchJob(StatusReporter& status, StopFlag& stop, const QString& cancelledLine)
{
    if (stop.requested) {
        status.addStatusLine(cancelledLine);
        status.addStatusLine(QStringLiteral("Ready"));
        status.setStopCaption(kStopSearchCaption);
        stop.requested = false;
    } else {
        status.setStopCaption(kStopSearchCaption);
        stop.requested = false;
        status.addStatusLine(QStringLiteral("Ready"));
    }
}

} // namespace tessaro::plot
