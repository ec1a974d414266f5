// Times the drawing search on a generated tree of 100,000 files in 10,000
// folders (20,000 of them drawings), sub-folders included and the drawing
// list filled, next to find(1) listing the same drawings in the same run.
//
// search_bench [--keep] [folder]   (the tree goes into a temporary folder
// unless one is given; --keep leaves it in place afterwards)

#include "app/status_reporter.h"
#include "app/user_input.h"
#include "app/window_control.h"
#include "discovery/drawing_list_model.h"
#include "discovery/drawing_search.h"
#include "discovery/search_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kFolders = 10000;
constexpr int kFilesPerFolder = 10;
constexpr int kDrawingsPerFolder = 2;

using namespace tessaro;

struct BenchWindow : StatusReporter, WindowControl, UserInput, discovery::SearchWindow {
    QString root;
    QStringList lines;
    void addStatusLine(const QString& text) override { lines.push_back(text); }
    void appendStatusLine(const QString& text) override { lines.push_back(text); }
    void setStatusText(const QString&) override {}
    QString statusText() const override { return {}; }
    void setProgress(double) override {}
    void setStopCaption(const QString&) override {}
    QString stopCaption() const override { return {}; }
    void hideMainWindow() override {}
    void showMainWindow() override {}
    void unloadAndEnd() override {}
    void setBusyPointer(bool) override {}
    bool inputPending() override { return false; }
    void processEvents() override { QCoreApplication::processEvents(); }
    QString folderPath() const override { return root; }
    QString filePattern() const override { return QStringLiteral("*.DWG"); }
    bool includeSubFolders() const override { return true; }
    void fillPlotListsIfEmpty() override {}
    void enablePrintAll() override {}
    void widenFolderList(const QString&) override {}
    void widenStatusLog(const QString&) override {}
};

// Folders form a tree with ten sub-folders per folder; each folder holds two
// drawings (one with an upper-case suffix) and eight other files.
bool generateTree(const QString& root)
{
    static const char* const others[] = {".txt", ".pdf", ".bak", ".dxf", ".png", ".ctb", ".log", ""};
    QStringList folders;
    folders.reserve(kFolders);
    for (int i = 0; i < kFolders; ++i) {
        const QString parent = i == 0 ? root : folders.at((i - 1) / 10);
        folders.push_back(parent + QStringLiteral("/f%1").arg(i));
        if (!QDir().mkpath(folders.back()))
            return false;
        for (int k = 0; k < kFilesPerFolder; ++k) {
            QString name = QStringLiteral("%1/file%2").arg(folders.back()).arg(k);
            if (k < kDrawingsPerFolder)
                name += k == 0 ? QStringLiteral(".dwg") : QStringLiteral(".DWG");
            else
                name += QLatin1String(others[k - kDrawingsPerFolder]);
            QFile out(name);
            if (!out.open(QIODevice::WriteOnly))
                return false;
            out.write(QByteArray((i * 7 + k) % 3000, 'x'));
        }
    }
    return true;
}

// Wall-clock seconds of find listing the drawings, and the lines it printed.
double timeFind(const QString& root, long& lines)
{
    const QByteArray command = "find '" + root.toLocal8Bit() + "' -iname '*.dwg' -printf '%s %T@ %p\\n'";
    QElapsedTimer clock;
    clock.start();
    FILE* pipe = popen(command.constData(), "r");
    if (!pipe)
        return -1;
    lines = 0;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe))
        ++lines;
    pclose(pipe);
    return clock.nsecsElapsed() / 1e9;
}

double timeSearch(const QString& root, int& rows)
{
    BenchWindow window;
    window.root = root;
    StopFlag stop;
    discovery::DrawingListModel list;
    discovery::DrawingSearch search(list, window, window, window, window, stop);
    QElapsedTimer clock;
    clock.start();
    search.RunSearch(discovery::DrawingSearch::RunKind::Full);
    const double seconds = clock.nsecsElapsed() / 1e9;
    rows = list.rowCount();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool keep = args.removeAll(QStringLiteral("--keep")) > 0;

    std::unique_ptr<QTemporaryDir> temporary;
    QString root;
    if (args.isEmpty()) {
        temporary = std::make_unique<QTemporaryDir>();
        temporary->setAutoRemove(!keep);
        root = temporary->path();
    } else {
        root = QDir::cleanPath(QDir(args.first()).absolutePath());
    }
    if (!QDir(root + QStringLiteral("/f0")).exists()) {
        std::printf("generating %d files in %d folders below %s\n", kFolders * kFilesPerFolder, kFolders,
                    qPrintable(root));
        if (!generateTree(root)) {
            std::fprintf(stderr, "could not generate the tree below %s\n", qPrintable(root));
            return 1;
        }
    }

    // One pass of each first, so that both read from a warm cache.
    long findLines = 0;
    int rows = 0;
    timeFind(root, findLines);
    timeSearch(root, rows);

    double bestFind = 1e9;
    double bestSearch = 1e9;
    for (int round = 0; round < 3; ++round) {
        bestFind = std::min(bestFind, timeFind(root, findLines));
        bestSearch = std::min(bestSearch, timeSearch(root, rows));
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMegabytes = usage.ru_maxrss / 1024.0;

    std::printf("find:   %.3f s, %ld drawings\n", bestFind, findLines);
    std::printf("search: %.3f s, %d rows, peak memory %.1f MB\n", bestSearch, rows, peakMegabytes);
    std::printf("ratio:  %.2f x find (target at most 3), memory target below 300 MB\n", bestSearch / bestFind);
    const bool met = rows == findLines && bestSearch <= 3 * bestFind && peakMegabytes < 300;
    std::printf("%s\n", met ? "targets met" : "targets NOT met");
    return met ? 0 : 2;
}
