#include "plotcfg/standard_plot_styles.h"

namespace cadhost::plotcfg {

namespace {

enum class Ink { ObjectColour, Black, Grey };

PlotStyle pen(const QString& name, Ink ink)
{
    PlotStyle s;
    s.name = s.localizedName = name;
    if (ink == Ink::Black)
        s.color = qRgb(0, 0, 0);
    s.grayscale = ink == Ink::Grey;
    return s;
}

PlotStyleTable colourTable(const QString& description, Ink ink)
{
    PlotStyleTable t;
    t.kind = PlotStyleKind::ColorDependent;
    t.description = description;
    t.lineweights = standardLineweights();
    for (int i = 1; i <= 255; ++i)
        t.styles.push_back(pen(QStringLiteral("Color_%1").arg(i), ink));
    return t;
}

// Named tables offer "Normal" (what objects without a style get) and a few
// widths to choose from.
PlotStyleTable namedTable(const QString& description, Ink ink)
{
    PlotStyleTable t;
    t.kind = PlotStyleKind::Named;
    t.description = description;
    t.lineweights = standardLineweights();
    t.styles.push_back(pen(QStringLiteral("Normal"), ink));
    struct Width {
        const char* name;
        int index;
    };
    for (const Width& w : {Width{"Thin", 6}, Width{"Medium", 10}, Width{"Thick", 15}}) {
        PlotStyle s = pen(QString::fromLatin1(w.name), ink);
        s.lineweight = w.index;
        t.styles.push_back(s);
    }
    return t;
}

} // namespace

QList<NamedTable> standardPlotStyleTables()
{
    return {
        {QStringLiteral("monochrome.ctb"), colourTable(QStringLiteral("Every colour plots black"), Ink::Black)},
        {QStringLiteral("grayscale.ctb"), colourTable(QStringLiteral("Colours plot as grey levels"), Ink::Grey)},
        {QStringLiteral("default.ctb"),
         colourTable(QStringLiteral("Objects plot with their own colours"), Ink::ObjectColour)},
        {QStringLiteral("monochrome.stb"), namedTable(QStringLiteral("Every style plots black"), Ink::Black)},
        {QStringLiteral("grayscale.stb"), namedTable(QStringLiteral("Styles plot as grey levels"), Ink::Grey)},
        {QStringLiteral("default.stb"),
         namedTable(QStringLiteral("Objects plot with their own colours"), Ink::ObjectColour)},
    };
}

} // namespace cadhost::plotcfg
