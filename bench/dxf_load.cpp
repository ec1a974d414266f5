// DXF load benchmark: full reads of the corpus drawings into the drawing
// database. Prints the speed in megabytes per second for each file and over
// all of them, and the memory a loaded drawing takes against its file size.
//
//   dxf_load [file.dxf ...]     (default: every .dxf of the drawing corpus)

#include "dxf/dxf_reader.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Processor time of this process: unlike the wall clock, not inflated when
// other programs share the processor.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

std::shared_ptr<const std::string> readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = f.readAll();
    return std::make_shared<const std::string>(data.constData(), std::size_t(data.size()));
}

// Resident memory of this process, in bytes.
long long residentBytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long long kb = 0;
            status >> kb;
            return kb * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

QStringList corpusDrawings()
{
    QString root = qEnvironmentVariable("TESSARO_CORPUS", QStringLiteral(TESSARO_CORPUS_DIR));
    QStringList out;
    QDirIterator it(root, {QStringLiteral("*.dxf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    if (files.isEmpty())
        files = corpusDrawings();
    if (files.isEmpty()) {
        std::fprintf(stderr, "no drawings: name .dxf files or set TESSARO_CORPUS\n");
        return 1;
    }

    double totalBytes = 0;
    double totalSeconds = 0;
    double totalCpu = 0;
    QString largest;
    qint64 largestSize = 0;
    std::printf("%-40s %10s %10s %12s\n", "file", "bytes", "MB/s", "MB/s of CPU");
    for (const QString& path : files) {
        const auto bytes = readBytes(path);
        if (!bytes || !cadhost::engine::dxf::readDxf(bytes).drawing)
            continue;
        // Repeat each file for at least a quarter of a second.
        int rounds = 0;
        const auto start = Clock::now();
        const double cpuStart = cpuSeconds();
        double seconds = 0;
        do {
            auto result = cadhost::engine::dxf::readDxf(bytes);
            ++rounds;
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        } while (seconds < 0.25);
        const double cpu = cpuSeconds() - cpuStart;
        const double processed = double(bytes->size()) * rounds;
        totalBytes += processed;
        totalSeconds += seconds;
        totalCpu += cpu;
        std::printf("%-40s %10zu %10.1f %12.1f\n", qPrintable(QFileInfo(path).fileName()), bytes->size(),
                    processed / seconds / 1e6, processed / cpu / 1e6);
        if (qint64(bytes->size()) > largestSize) {
            largestSize = qint64(bytes->size());
            largest = path;
        }
    }
    if (totalSeconds > 0)
        std::printf("overall: %.1f MB/s, %.1f MB/s of processor time (target at least 150)\n",
                    totalBytes / totalSeconds / 1e6, totalBytes / totalCpu / 1e6);

    if (!largest.isEmpty()) {
        // Several copies held at once, so that the allocator's noise averages out.
        constexpr int copies = 8;
        const long long before = residentBytes();
        std::vector<std::shared_ptr<cadhost::engine::Drawing>> held;
        for (int i = 0; i < copies; ++i)
            held.push_back(cadhost::engine::dxf::readDxf(readBytes(largest)).drawing);
        const long long after = residentBytes();
        const double perCopy = double(after - before) / copies;
        std::printf("memory: %s (%lld bytes) takes %.0f bytes loaded, %.2f times its size (target at most 4)\n",
                    qPrintable(QFileInfo(largest).fileName()), largestSize, perCopy, perCopy / double(largestSize));
    }
    return 0;
}
