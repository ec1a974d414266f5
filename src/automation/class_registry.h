#pragma once
// The class registry: an INI file that maps each class identifier to the
// program that serves it,
//
//     [AutoCAD.Application]
//     Program=cadhost
//
// A relative program path is taken relative to the file's folder.
// Identifiers are matched regardless of case.

#include <QString>
#include <QStringList>

namespace tessaro::automation {

class ClassRegistry {
public:
    explicit ClassRegistry(QString file);

    // Where the program looks for the registry, in order: the file named by
    // TESSARO_CLASS_REGISTRY, automation-classes.ini beside the program, and
    // ../share/tessaro/automation-classes.ini from the program's folder.
    static QStringList defaultCandidates();
    // The first default candidate that exists, or an empty text.
    static QString findDefault();

    struct Lookup {
        QString program; // absolute path; empty on failure
        QString error;   // why there is no program
    };
    Lookup programFor(const QString& classId) const;

    const QString& file() const { return file_; }

private:
    QString file_;
};

} // namespace tessaro::automation
