#include "discovery/file_type_texts.h"

namespace tessaro::discovery {

QString FileTypeTexts::forFileName(const QString& fileName)
{
    // Everything after the first dot, so that double suffixes keep their own
    // type; a name without a dot is looked up on its own.
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'), 1);
    if (dot < 0)
        return database_.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).comment();
    const QString suffix = fileName.mid(dot).toLower();
    auto found = bySuffix_.constFind(suffix);
    if (found != bySuffix_.constEnd())
        return *found;
    const QString text = database_.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).comment();
    bySuffix_.insert(suffix, text);
    return text;
}

} // namespace tessaro::discovery
