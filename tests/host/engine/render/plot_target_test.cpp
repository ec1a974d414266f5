// Plot file names: bare names land beside the drawing; drawing files and open
// drawings are never plot targets.

#include "render/plot_target.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cadhost::render;

TEST(PlotTargets, NamesResolveOrAreRefused)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString open = QDir(folder).filePath(QStringLiteral("site plan"));
    QFile(open).open(QIODevice::WriteOnly);
    QDir(folder).mkdir(QStringLiteral("sub"));

    struct Case {
        const char* requested;
        const char* drawingFolder; // "" for a drawing never saved, "*" for the temporary folder
        const char* expected;      // path relative to the folder, or the start of the error
        bool refused;
    };
    const Case cases[] = {
        {"PLAN_Sheet1.pdf", "*", "PLAN_Sheet1.pdf", false},
        {"sub/../A1.pdf", "*", "A1.pdf", false},
        {"  spaced.png  ", "*", "spaced.png", false},
        {"A1.dwg", "*", "Will not plot onto the drawing file", true},
        {"A1.DWG", "*", "Will not plot onto the drawing file", true},
        {"x.Dxf", "*", "Will not plot onto the drawing file", true},
        {"template.dwt", "*", "Will not plot onto the drawing file", true},
        {"site plan", "*", "Will not plot onto the open drawing", true},
        {"sub", "*", "The plot file", true},
        {"", "*", "No plot file name", true},
        {"plan.pdf", "", "The drawing has no folder", true},
    };
    for (const Case& c : cases) {
        const QString drawingFolder = QString::fromLatin1(c.drawingFolder) == QLatin1String("*") ? folder : QString();
        const PlotTarget t = resolvePlotTarget(QString::fromLatin1(c.requested), drawingFolder, {open});
        if (c.refused) {
            EXPECT_TRUE(t.path.isEmpty()) << c.requested;
            EXPECT_TRUE(t.error.startsWith(QString::fromLatin1(c.expected))) << c.requested << ": " << t.error.toStdString();
        } else {
            EXPECT_EQ(t.path, QDir(QDir(folder).canonicalPath()).filePath(QString::fromLatin1(c.expected))) << c.requested;
            EXPECT_TRUE(t.error.isEmpty()) << c.requested;
        }
    }
    // A full path is kept as given; the drawing's own folder does not matter.
    const QString elsewhere = QDir(QDir(folder).canonicalPath()).filePath(QStringLiteral("sub/out.plt"));
    EXPECT_EQ(resolvePlotTarget(elsewhere, QString(), {}).path, elsewhere);
}
