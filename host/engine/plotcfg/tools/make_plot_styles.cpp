// Writes the plot style tables the host ships into the folder given on the
// command line.

#include "plotcfg/standard_plot_styles.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_plot_styles <output folder>\n");
        return 2;
    }
    const QString folder = args[1];
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "make_plot_styles: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    for (const cadhost::plotcfg::NamedTable& t : cadhost::plotcfg::standardPlotStyleTables()) {
        QString error;
        if (!cadhost::plotcfg::writePlotStyleTable(t.table, QDir(folder).filePath(t.fileName), &error)) {
            std::fprintf(stderr, "make_plot_styles: %s\n", qPrintable(error));
            return 1;
        }
    }
    return 0;
}
