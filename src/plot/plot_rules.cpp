#include "plot/plot_rules.h"

#include <array>

namespace tessaro::plot {

namespace {

const QString kDrawingSuffix = QStringLiteral(".dwg");

bool isUnchosen(const QString& text)
{
    return text.isEmpty() || text.contains(QStringLiteral("Select"));
}

// Gives a file name ending in `ending` in place of its drawing extension.
// Names with the lower-case ".dwg" have every ".dwg" replaced; any other name
// has its last extension, whatever its case, replaced, so a plot never lands
// on the drawing itself.
QString replaceDrawingExtension(const QString& path, const QString& fileName, const QString& ending)
{
    QString out = path;
    if (fileName.contains(kDrawingSuffix))
        return out.replace(kDrawingSuffix, ending);
    const qsizetype folderLength = path.size() - fileName.size();
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    return path.left(folderLength) + stem + ending;
}

} // namespace

bool validatePlotOptions(const cad::PlotOptions& options, MessageBoxes& messages)
{
    if (isUnchosen(options.CadPrinter) || options.CadPrinter == QStringLiteral("None")) {
        messages.information(QStringLiteral("Printer Not Selected"),
                             QStringLiteral("Please Select a Printer before printing"));
        return false;
    }
    if (isUnchosen(options.CadPaper)) {
        messages.information(QStringLiteral("Paper Not Selected"),
                             QStringLiteral("Please Select a Paper Size before Ploting"));
        return false;
    }
    if (isUnchosen(options.CadCTB)) {
        messages.information(QStringLiteral("Plot Style Table Not Selected"),
                             QStringLiteral("Please Select a Plot Style Table before printing"));
        return false;
    }
    return true;
}

QString matchCanonicalMedia(const QStringList& canonicalNames, const QString& paper)
{
    for (const QString& name : canonicalNames)
        if (name.compare(paper, Qt::CaseInsensitive) == 0 || name.contains(paper))
            return name;
    return {};
}

QString styleSheetFor(const QString& current, const QString& chosen, const QString& colourSuffix)
{
    if (!current.endsWith(QStringLiteral("stb")))
        return chosen;
    QString namedSuffix = colourSuffix;
    namedSuffix.replace(QStringLiteral("ctb"), QStringLiteral("stb"));
    QString out = chosen;
    return out.replace(colourSuffix, namedSuffix);
}

std::optional<QString> plotFileExtension(const QString& device, PlotScope scope)
{
    // Tested in this order; the first row the device name contains wins.
    const std::array<std::pair<QLatin1String, QLatin1String>, 6> rows{{
        {QLatin1String("pdf"), QLatin1String(".pdf")},
        {QLatin1String("dwf"), QLatin1String(".dwf")},
        {QLatin1String("eplot"), scope == PlotScope::ActiveLayout ? QLatin1String(".dwf") : QLatin1String(".pdf")},
        {QLatin1String("png"), QLatin1String(".png")},
        {QLatin1String("jpg"), QLatin1String(".jpg")},
        {QLatin1String("pc3"), QLatin1String(".plt")},
    }};
    const QString lower = device.toLower();
    for (const auto& [contains, extension] : rows)
        if (lower.contains(contains))
            return QString(extension);
    return std::nullopt;
}

QString activeLayoutPlotFile(const QString& drawingPath, const QString& extension)
{
    const QString fileName = drawingPath.mid(drawingPath.lastIndexOf(QLatin1Char('/')) + 1);
    return replaceDrawingExtension(drawingPath, fileName, extension);
}

QString paperLayoutPlotFile(const QString& documentName, const QString& layoutName, const QString& extension)
{
    // A layout name comes from the drawing; it must not lead the file elsewhere.
    QString safeLayout = layoutName;
    safeLayout.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return replaceDrawingExtension(documentName, documentName,
                                   QLatin1Char('_') + safeLayout + extension);
}

} // namespace tessaro::plot
