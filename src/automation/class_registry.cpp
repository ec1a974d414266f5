#include "automation/class_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace tessaro::automation {

namespace {

const QString kFileName = QStringLiteral("automation-classes.ini");

} // namespace

ClassRegistry::ClassRegistry(QString file) : file_(std::move(file)) {}

QStringList ClassRegistry::defaultCandidates()
{
    QStringList candidates;
    const QString fromEnvironment = qEnvironmentVariable("TESSARO_CLASS_REGISTRY");
    if (!fromEnvironment.isEmpty())
        candidates.push_back(fromEnvironment);
    const QDir programDir(QCoreApplication::applicationDirPath());
    candidates.push_back(programDir.filePath(kFileName));
    candidates.push_back(QDir::cleanPath(programDir.filePath(QStringLiteral("../share/tessaro/") + kFileName)));
    return candidates;
}

QString ClassRegistry::findDefault()
{
    for (const QString& candidate : defaultCandidates())
        if (QFileInfo(candidate).isFile())
            return candidate;
    return {};
}

ClassRegistry::Lookup ClassRegistry::programFor(const QString& classId) const
{
    if (file_.isEmpty())
        return {{}, QStringLiteral("No class registry was found (looked for %1)")
                        .arg(defaultCandidates().join(QStringLiteral(", ")))};
    const QFileInfo info(file_);
    if (!info.isFile() || !info.isReadable())
        return {{}, QStringLiteral("The class registry %1 cannot be read").arg(file_)};

    QSettings settings(file_, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return {{}, QStringLiteral("The class registry %1 is not a valid INI file").arg(file_)};
    QString program;
    for (const QString& group : settings.childGroups()) {
        if (group.compare(classId, Qt::CaseInsensitive) != 0)
            continue;
        program = settings.value(group + QStringLiteral("/Program")).toString().trimmed();
        if (program.isEmpty())
            return {{}, QStringLiteral("The class registry %1 names no program for %2").arg(file_, classId)};
        break;
    }
    if (program.isEmpty())
        return {{}, QStringLiteral("The class %1 is not registered in %2").arg(classId, file_)};

    const QFileInfo executable(info.absoluteDir(), program);
    if (!executable.isFile() || !executable.isExecutable())
        return {{}, QStringLiteral("The program %1 registered for %2 cannot be run")
                        .arg(executable.absoluteFilePath(), classId)};
    return {executable.absoluteFilePath(), {}};
}

} // namespace tessaro::automation
