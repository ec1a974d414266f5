#include "plotcfg/plot_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace cadhost::plotcfg {

namespace {

bool isPlotStyleFile(const QString& name)
{
    return name.endsWith(QLatin1String(".ctb"), Qt::CaseInsensitive)
        || name.endsWith(QLatin1String(".stb"), Qt::CaseInsensitive);
}

} // namespace

QString sharedDataDir()
{
    const QString fromEnv = qEnvironmentVariable("CADHOST_DATA_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/cadhost"));
}

QString userDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/cadhost");
}

QStringList plotterFolders()
{
    return {sharedDataDir() + QStringLiteral("/plotters"), userDataDir() + QStringLiteral("/plotters")};
}

QStringList plotStyleFolders()
{
    return {sharedDataDir() + QStringLiteral("/plotstyles"), userDataDir() + QStringLiteral("/plotstyles")};
}

QStringList listPlotStyleTables(const QStringList& folders)
{
    QStringList names;
    for (const QString& folder : folders) {
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable);
        for (const QFileInfo& entry : entries) {
            if (isPlotStyleFile(entry.fileName()) && !names.contains(entry.fileName(), Qt::CaseInsensitive))
                names.push_back(entry.fileName());
        }
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString findPlotStyleTable(const QStringList& folders, const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || !isPlotStyleFile(fileName))
        return {};
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        const QFileInfoList entries = QDir(*it).entryInfoList(QDir::Files | QDir::Readable);
        for (const QFileInfo& entry : entries) {
            if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
                return entry.absoluteFilePath();
        }
    }
    return {};
}

} // namespace cadhost::plotcfg
