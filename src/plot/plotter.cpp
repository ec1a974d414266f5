#include "plot/plotter.h"

#include "plot/drawing_documents.h"
#include "plot/plot_rules.h"

namespace tessaro::plot {

using automation::ObjectRef;
using automation::Result;

namespace {

QVariant int32(qint32 value)
{
    return QVariant::fromValue<qint32>(value);
}

// Plot the drawing's extents scaled to fit the paper.
void fitExtentsToPaper(const ObjectRef& layout)
{
    automation::put(layout, QStringLiteral("PlotType"), int32(1));
    automation::put(layout, QStringLiteral("StandardScale"), int32(0));
    automation::put(layout, QStringLiteral("UseStandardScale"), true);
}

} // namespace

Plotter::Plotter(JobContext& context, xref::XrefRepair& repair) : context_(context), repair_(repair) {}

// Only the job's own drawing is plotted; a host started afresh by a guard,
// or another one attached to, has some other drawing active.
bool Plotter::activeDocumentIsCurrent(const ObjectRef& doc) const
{
    return doc && documentBelongsTo(automation::get(doc, QStringLiteral("Name")).string(), context_.CurrentDrawingPath);
}

void Plotter::choosePaper(const ObjectRef& layout)
{
    const QStringList names = automation::call(layout, QStringLiteral("GetCanonicalMediaNames")).strings();
    const QString match = matchCanonicalMedia(names, context_.options.CadPaper);
    if (!match.isEmpty())
        automation::put(layout, QStringLiteral("CanonicalMediaName"), match);
}

void Plotter::chooseStyleSheet(const ObjectRef& layout, const QString& colourSuffix)
{
    const QString current = automation::get(layout, QStringLiteral("StyleSheet")).string();
    automation::put(layout, QStringLiteral("StyleSheet"),
                    styleSheetFor(current, context_.options.CadCTB, colourSuffix));
}

void Plotter::PlotActiveLayout()
{
    const cad::PlotOptions& options = context_.options;
    context_.connection.EnsureAutoCAD();
    if (stopAfterPendingInput(context_.input, context_.stop))
        return;
    if (!validatePlotOptions(options, context_.messages))
        return;

    // Until the plot settings begin, a host error abandons the plot.
    ObjectRef app = context_.connection.application();
    if (!automation::call(app, QStringLiteral("ZoomExtents")).ok())
        return;
    repair_.ReloadExternalReferences();
    ObjectRef doc = automation::get(app, QStringLiteral("ActiveDocument")).object();
    if (!activeDocumentIsCurrent(doc))
        return;
    ObjectRef layout = automation::get(doc, QStringLiteral("ActiveLayout")).object();
    if (!automation::call(layout, QStringLiteral("RefreshPlotDeviceInfo")).ok())
        return;
    if (!automation::call(doc, QStringLiteral("Regen"), {int32(0)}).ok())
        return;

    // From here a setting the host refuses keeps its value and the rest goes on.
    automation::put(layout, QStringLiteral("ConfigName"), options.CadPrinter);
    choosePaper(layout);
    automation::put(layout, QStringLiteral("PlotWithPlotStyles"), true);
    chooseStyleSheet(layout, QStringLiteral("ctb"));
    fitExtentsToPaper(layout);
    ObjectRef plot = automation::get(doc, QStringLiteral("Plot")).object();
    if (options.Copies > 1)
        automation::put(plot, QStringLiteral("NumberOfCopies"), QVariant::fromValue<qint16>(options.Copies));
    automation::put(layout, QStringLiteral("PlotRotation"), int32(options.Landscape ? 1 : 0));
    automation::put(layout, QStringLiteral("CenterPlot"), true);
    automation::call(layout, QStringLiteral("RefreshPlotDeviceInfo"));
    automation::put(plot, QStringLiteral("QuietErrorMode"), true);

    QString outputFile;
    bool plottedToFile = false;
    if (const auto extension = plotFileExtension(options.CadPrinter, PlotScope::ActiveLayout)) {
        outputFile = activeLayoutPlotFile(context_.CurrentDrawingPath, *extension);
        plottedToFile =
            automation::call(plot, QStringLiteral("PlotToFile"), {outputFile, options.CadPrinter}).boolean();
    }
    if (!plottedToFile)
        automation::call(plot, QStringLiteral("PlotToDevice"), {outputFile});
}

std::optional<qint32> Plotter::GetLayouts()
{
    context_.connection.EnsureAutoCAD();
    ObjectRef doc = automation::get(context_.connection.application(), QStringLiteral("ActiveDocument")).object();
    ObjectRef layouts = automation::get(doc, QStringLiteral("Layouts")).object();
    QStringList names;
    if (automation::get(layouts, QStringLiteral("Count")).integer() > 0) {
        for (const ObjectRef& layout : automation::call(layouts, QStringLiteral("Items")).objects()) {
            names.push_back(automation::get(layout, QStringLiteral("Name")).string());
            if (stopAfterPendingInput(context_.input, context_.stop))
                return std::nullopt;
        }
    }
    return static_cast<qint32>(names.size() - 1);
}

void Plotter::SetLayoutsToPlot()
{
    const cad::PlotOptions& options = context_.options;
    context_.connection.EnsureAutoCADResetting();
    if (!validatePlotOptions(options, context_.messages))
        return;

    ObjectRef app = context_.connection.application();
    ObjectRef doc = automation::get(app, QStringLiteral("ActiveDocument")).object();
    if (!activeDocumentIsCurrent(doc))
        return;
    // Plotting in the background would let the next layout start before this one is done.
    Result background = automation::call(doc, QStringLiteral("GetVariable"), {QStringLiteral("BACKGROUNDPLOT")});
    if (background.ok() && background.value().toInt() > 0)
        automation::call(doc, QStringLiteral("SetVariable"),
                         {QStringLiteral("BACKGROUNDPLOT"), QVariant::fromValue<qint16>(0)});
    if (stopAfterPendingInput(context_.input, context_.stop))
        return;
    repair_.ReloadExternalReferences();

    const QString documentName = automation::get(doc, QStringLiteral("Name")).string();
    ObjectRef layouts = automation::get(doc, QStringLiteral("Layouts")).object();
    // The outcome of the last plot to file that answered; a layout whose plot
    // to file fails outright is judged by the one before it.
    bool plottedToFile = false;
    for (const ObjectRef& each : automation::call(layouts, QStringLiteral("Items")).objects()) {
        if (stopAfterPendingInput(context_.input, context_.stop))
            return;
        Result name = automation::get(each, QStringLiteral("Name"));
        if (!name.ok() || name.string().contains(QStringLiteral("Model")))
            continue;
        const QString layoutName = name.string();
        ObjectRef member = automation::call(layouts, QStringLiteral("Item"), {layoutName}).object();
        automation::put(doc, QStringLiteral("ActiveLayout"), QVariant::fromValue(member));
        ObjectRef paperSpace = automation::get(doc, QStringLiteral("PaperSpace")).object();
        ObjectRef layout = automation::get(paperSpace, QStringLiteral("Layout")).object();

        automation::call(app, QStringLiteral("ZoomExtents"));
        automation::call(layout, QStringLiteral("RefreshPlotDeviceInfo"));
        automation::put(layout, QStringLiteral("ConfigName"), options.CadPrinter);
        automation::call(layout, QStringLiteral("RefreshPlotDeviceInfo"));
        choosePaper(layout);
        automation::put(layout, QStringLiteral("PlotWithPlotStyles"), true);
        chooseStyleSheet(layout, QStringLiteral(".ctb"));
        fitExtentsToPaper(layout);
        automation::put(layout, QStringLiteral("PlotRotation"), int32(options.Landscape ? 1 : 0));
        automation::put(layout, QStringLiteral("CenterPlot"), true);
        automation::call(layout, QStringLiteral("RefreshPlotDeviceInfo"));
        ObjectRef plot = automation::get(doc, QStringLiteral("Plot")).object();
        automation::put(plot, QStringLiteral("QuietErrorMode"), true);
        if (options.Copies > 1)
            automation::put(plot, QStringLiteral("NumberOfCopies"), QVariant::fromValue<qint16>(options.Copies));

        if (const auto extension = plotFileExtension(options.CadPrinter, PlotScope::PaperLayouts)) {
            const QString outputFile = paperLayoutPlotFile(documentName, layoutName, *extension);
            Result toFile = automation::call(plot, QStringLiteral("PlotToFile"), {outputFile, options.CadPrinter});
            if (toFile.ok())
                plottedToFile = toFile.boolean();
        }
        if (!plottedToFile)
            automation::call(plot, QStringLiteral("PlotToDevice"));
    }
}

} // namespace tessaro::plot
