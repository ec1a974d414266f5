// Times full reads of DWG drawings (container, objects and the drawing
// database) and prints megabytes per second and milliseconds per file.
//
// dwg_read [folder-or-file ...]   (default: the drawing corpus beside the
// repository). Each file is read repeatedly for at least a quarter second.
// Times are the thread's processor time, so that other work on a busy
// machine does not count; the wall-clock total is printed beside it.

#include "dwg/dwg_reader.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Measured {
    QString path;
    double megabytes = 0;
    double msPerRead = 0;         // processor time
    double wallMsPerRead = 0;
    bool ok = false;
};

Measured measure(const QString& path)
{
    Measured m;
    m.path = path;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return m;
    const QByteArray all = f.readAll();
    const std::string_view bytes(all.constData(), std::size_t(all.size()));
    m.megabytes = double(all.size()) / (1024.0 * 1024.0);
    m.ok = bool(cadhost::engine::dwg::readDwg(bytes).drawing);
    if (!m.ok)
        return m;
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMs();
    int reads = 0;
    do {
        cadhost::engine::dwg::readDwg(bytes);
        ++reads;
    } while (cpuMs() - cpuStart < 250.0);
    m.msPerRead = (cpuMs() - cpuStart) / reads;
    m.wallMsPerRead = double(timer.nsecsElapsed()) / 1e6 / reads;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList roots;
    for (int i = 1; i < argc; ++i)
        roots << QString::fromLocal8Bit(argv[i]);
    if (roots.isEmpty())
        roots << QStringLiteral(TESSARO_CORPUS_DIR "/dwg");
    QStringList files;
    for (const QString& root : roots) {
        if (QFileInfo(root).isFile()) {
            files << root;
            continue;
        }
        QDirIterator it(root, {"*.dwg", "*.DWG"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
    }
    files.sort();
    if (files.isEmpty()) {
        std::fprintf(stderr, "dwg_read: no drawings found\n");
        return 1;
    }
    double totalMb = 0, totalMs = 0, totalWallMs = 0;
    int read = 0, refused = 0;
    std::printf("%10s %10s %8s  %s\n", "size (KB)", "ms/read", "MB/s", "file");
    for (const QString& file : files) {
        Measured m = measure(file);
        if (!m.ok) {
            ++refused;
            continue;
        }
        ++read;
        totalMb += m.megabytes;
        totalMs += m.msPerRead;
        totalWallMs += m.wallMsPerRead;
        std::printf("%10.1f %10.3f %8.1f  %s\n", m.megabytes * 1024, m.msPerRead, m.megabytes / (m.msPerRead / 1000),
                    qPrintable(file));
    }
    std::printf("\n%d drawings read (%d not readable), %.2f MB in %.1f ms: %.1f MB/s, %.2f ms per file"
                " (wall clock: %.1f ms)\n",
                read, refused, totalMb, totalMs, totalMs > 0 ? totalMb / (totalMs / 1000) : 0.0,
                read ? totalMs / read : 0.0, totalWallMs);
    return 0;
}
