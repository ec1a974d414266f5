#pragma once
// The type description the desktop's MIME database gives for a file, found by
// the file's name and remembered per suffix.

#include <QHash>
#include <QMimeDatabase>
#include <QString>

namespace tessaro::discovery {

class FileTypeTexts {
public:
    QString forFileName(const QString& fileName);

private:
    QMimeDatabase database_;
    QHash<QString, QString> bySuffix_;
};

} // namespace tessaro::discovery
