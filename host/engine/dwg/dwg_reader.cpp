#include "dwg_reader.h"

#include "dwg_import.h"

namespace cadhost::engine::dwg {

ReadResult readDwg(std::string_view bytes)
{
    ReadResult result;
    try {
        DwgFile file = decodeDwgFile(bytes);
        result.stats.release = QString::fromLatin1(releaseName(file.release).data(),
                                                   qsizetype(releaseName(file.release).size()));
        result.drawing = buildDrawing(file, result.stats);
    } catch (const DecodeError& e) {
        result.drawing.reset();
        result.error = QString::fromStdString(e.what());
    } catch (const std::bad_alloc&) {
        result.drawing.reset();
        result.error = QStringLiteral("the drawing needs more memory than is available");
    } catch (const std::exception& e) {
        result.drawing.reset();
        result.error = QStringLiteral("the drawing could not be read: %1").arg(QString::fromStdString(e.what()));
    }
    return result;
}

QString dwgSaveRefusal(const QString& path)
{
    return QStringLiteral("Saving drawings in DWG format is not supported yet; %1 was left unchanged "
                          "(save the drawing as DXF instead)")
        .arg(path);
}

} // namespace cadhost::engine::dwg
