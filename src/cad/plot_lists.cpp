#include "cad/plot_lists.h"

namespace tessaro::cad {

using automation::ObjectRef;
using automation::Result;

namespace {

// The general paper list takes candidates from the first 30 canonical names only.
constexpr int kPaperCandidateLimit = 30;

// The model-space layout of the active drawing, with its device information
// refreshed; null when the host does not give it.
ObjectRef modelSpaceLayout(CadConnection& connection)
{
    connection.EnsureAutoCAD();
    const ObjectRef app = connection.application();
    const ObjectRef documents = automation::get(app, QStringLiteral("Documents")).object();
    const Result count = automation::get(documents, QStringLiteral("Count"));
    if (count.ok() && count.integer() == 0)
        automation::call(documents, QStringLiteral("Add"));
    const ObjectRef document = automation::get(app, QStringLiteral("ActiveDocument")).object();
    const ObjectRef modelSpace = automation::get(document, QStringLiteral("ModelSpace")).object();
    const ObjectRef layout = automation::get(modelSpace, QStringLiteral("Layout")).object();
    if (layout)
        automation::call(layout, QStringLiteral("RefreshPlotDeviceInfo"));
    return layout;
}

// Replaces a list with every name a layout method gives, in its order,
// behind the placeholder text.
void fillAllNames(const ObjectRef& layout, const QString& method, OptionList& list, const QString& placeholder)
{
    const Result names = automation::call(layout, method);
    if (!names.ok())
        return;
    list.clear();
    list.setText(placeholder);
    for (const QString& name : names.strings())
        list.addItem(name);
}

void fillGeneralPapers(const ObjectRef& layout, OptionList& papers)
{
    const Result names = automation::call(layout, QStringLiteral("GetCanonicalMediaNames"));
    if (!names.ok())
        return;
    papers.clear();
    papers.setText(kPaperPlaceholder);
    for (const QString& shortcut : kPaperShortcuts)
        papers.addItem(shortcut);
    const QString exclusion = kPaperShortcuts.join(QStringLiteral("  , "));
    const QStringList canonical = names.strings();
    for (int i = 0; i < canonical.size() && i < kPaperCandidateLimit; ++i) {
        const QString& name = canonical.at(i);
        if (name.contains(QLatin1Char('A')) && !exclusion.contains(name))
            papers.addItem(name);
    }
}

} // namespace

void FillPlotLists(CadConnection& connection, OptionList& printers, OptionList& papers, OptionList& plotStyles)
{
    const ObjectRef layout = modelSpaceLayout(connection);
    if (!layout)
        return;
    fillAllNames(layout, QStringLiteral("GetPlotDeviceNames"), printers, kPrinterPlaceholder);
    fillGeneralPapers(layout, papers);
    fillAllNames(layout, QStringLiteral("GetPlotStyleTableNames"), plotStyles, kPlotStylePlaceholder);
}

void FillPaperList(CadConnection& connection, OptionList& papers, const QString& printerName)
{
    const ObjectRef layout = modelSpaceLayout(connection);
    if (!layout)
        return;
    // From here on a failing host call is passed over.
    automation::put(layout, QStringLiteral("PaperUnits"), 1);
    const QStringList devices = automation::call(layout, QStringLiteral("GetPlotDeviceNames")).strings();
    for (const QString& device : devices) {
        if (printerName.contains(QStringLiteral("Select A Printer")))
            return;
        if (!device.contains(printerName))
            continue;
        automation::put(layout, QStringLiteral("ConfigName"), device);
        automation::call(layout, QStringLiteral("RefreshPlotDeviceInfo"));
        const QStringList canonical = automation::call(layout, QStringLiteral("GetCanonicalMediaNames")).strings();
        papers.clear();
        papers.setText(kPaperPlaceholder);
        for (const QString& name : canonical) {
            const Result local = automation::call(layout, QStringLiteral("GetLocaleMediaName"), {name});
            if (!local.ok())
                continue;
            const QString shown = local.string();
            if (!shown.contains(QStringLiteral("Pix")) && !shown.contains(QStringLiteral("Custom")))
                papers.addItem(shown);
        }
    }
}

} // namespace tessaro::cad
