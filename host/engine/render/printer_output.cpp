#include "render/page_painter.h"
#include "render/plot_writers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace cadhost::render {

QString printPage(const PlotPage& page, const QString& printerName, int copies, const QString& jobName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull())
        return QStringLiteral("the print system has no printer named '%1'").arg(printerName);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    printer.setCopyCount(std::max(1, copies));
    printer.setFullPage(true);
    const QPageSize size(page.paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    printer.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("the printer '%1' did not accept the job").arg(printerName);
    paintPage(page, painter, printer.resolution() / 25.4);
    if (!painter.end())
        return QStringLiteral("the job for '%1' could not be finished").arg(printerName);
    return {};
}

} // namespace cadhost::render
