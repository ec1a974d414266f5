#pragma once
#include <QByteArray>
#include <QString>

#include <optional>

struct chmFile;

namespace tessaro {

// A compiled help file opened for reading. Objects are named by their path
// inside the file, starting with "/" ("/index.html", "/images/logo.png").
class ChmArchive {
public:
    explicit ChmArchive(const QString& path);
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // False when the file is missing or is not a compiled help file.
    bool isOpen() const { return file_ != nullptr; }

    // The object's bytes; nothing when it is not in the file or cannot be read.
    std::optional<QByteArray> read(const QString& objectPath) const;

    // Path of the topic the help opens at, as the file's system data names
    // it; "/index.html" when it names none.
    QString defaultTopic() const;

private:
    chmFile* file_ = nullptr;
};

} // namespace tessaro
