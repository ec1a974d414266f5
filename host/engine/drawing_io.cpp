#include "drawing_io.h"

#include "dwg/dwg_reader.h"
#include "dxf/dxf_reader.h"
#include "dxf/dxf_writer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <string>

namespace cadhost::engine {

namespace {

// Drawings larger than this are refused rather than read into memory.
constexpr qint64 kMaxDrawingSize = qint64(2) * 1024 * 1024 * 1024 - 1;

bool isDwgSignature(std::string_view head)
{
    return head.size() >= 6 && head.substr(0, 2) == "AC" && head[2] >= '0' && head[2] <= '9';
}

} // namespace

LoadResult loadDrawing(const QString& path)
{
    QFileInfo info(path);
    if (!info.exists())
        return {nullptr, QStringLiteral("Cannot open %1: the file does not exist").arg(path)};
    if (!info.isFile())
        return {nullptr, QStringLiteral("Cannot open %1: not a file").arg(path)};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, QStringLiteral("Cannot open %1: %2").arg(path, file.errorString())};
    if (file.size() > kMaxDrawingSize)
        return {nullptr, QStringLiteral("Cannot open %1: the file is too large").arg(path)};

    auto bytes = std::make_shared<std::string>();
    bytes->resize(std::size_t(file.size()));
    const qint64 got = file.read(bytes->data(), qint64(bytes->size()));
    if (got != qint64(bytes->size()))
        return {nullptr, QStringLiteral("Cannot open %1: %2").arg(path, file.errorString())};
    const std::string_view head(*bytes);

    LoadResult result;
    if (dxf::looksLikeDxf(head)) {
        dxf::ReadResult read = dxf::readDxf(bytes);
        if (!read.drawing)
            return {nullptr, QStringLiteral("Cannot open %1: %2").arg(path, read.error)};
        result.drawing = std::move(read.drawing);
    } else if (isDwgSignature(head)) {
        dwg::ReadResult read = dwg::readDwg(head);
        if (!read.drawing)
            return {nullptr, QStringLiteral("Cannot open %1: %2").arg(path, read.error)};
        result.drawing = std::move(read.drawing);
    } else if (info.suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0) {
        return {nullptr, QStringLiteral("Cannot open %1: line 1: expected \"0\" and \"SECTION\" at the start of a DXF file").arg(path)};
    } else if (info.suffix().compare(QLatin1String("dwg"), Qt::CaseInsensitive) == 0) {
        return {nullptr, QStringLiteral("Cannot open %1: offset 0: expected a DWG version signature such as \"AC1015\"").arg(path)};
    } else {
        return {nullptr, QStringLiteral("Cannot open %1: not a drawing file (neither DXF nor DWG)").arg(path)};
    }
    result.drawing->sourcePath = info.absoluteFilePath();
    return result;
}

QString saveDrawing(const Drawing& drawing, const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("dwg"))
        return dwg::dwgSaveRefusal(path);
    if (suffix != QLatin1String("dxf"))
        return QStringLiteral("Cannot save %1: drawings can be saved as DXF only").arg(path);
    QString error;
    const std::string text = dxf::writeDxf(drawing, &error);
    if (!error.isEmpty())
        return QStringLiteral("Cannot save %1: %2").arg(path, error);
    // Written beside the drawing and renamed over it only once complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot save %1: %2").arg(path, file.errorString());
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.commit())
        return QStringLiteral("Cannot save %1: %2").arg(path, file.errorString());
    return {};
}

} // namespace cadhost::engine
