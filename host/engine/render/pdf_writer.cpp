#include "render/page_painter.h"
#include "render/plot_writers.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace cadhost::render {

QString writePdf(const PlotPage& page, QIODevice& out, const QString& title)
{
    if (!(page.paperMm.width() > 0) || !(page.paperMm.height() > 0))
        return QStringLiteral("the paper has no size");
    QPdfWriter pdf(&out);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("cadhost"));
    pdf.setResolution(1200);
    const QPageSize size(page.paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    pdf.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&pdf))
        return QStringLiteral("the PDF could not be started");
    paintPage(page, painter, pdf.resolution() / 25.4);
    if (!painter.end())
        return QStringLiteral("the PDF could not be finished");
    return {};
}

} // namespace cadhost::render
