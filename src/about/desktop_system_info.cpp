#include "about/desktop_system_info.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstring>

namespace tessaro::about {

namespace {

constexpr long keyNotFound = 2;
constexpr KeyValueSource::KeyHandle toolKey = 1;

} // namespace

const QStringList& PathToolLocator::knownTools()
{
    static const QStringList tools{
        QStringLiteral("hardinfo2"),    QStringLiteral("hardinfo"),   QStringLiteral("kinfocenter"),
        QStringLiteral("cpu-x"),        QStringLiteral("i-nex"),      QStringLiteral("gnome-system-monitor"),
        QStringLiteral("mate-system-monitor"),
    };
    return tools;
}

PathToolLocator::PathToolLocator(QStringList searchFolders)
    : searchFolders_(std::move(searchFolders))
{
}

QString PathToolLocator::locate() const
{
    for (const QString& tool : knownTools()) {
        const QString path = QStandardPaths::findExecutable(tool, searchFolders_);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

DesktopKeyValueSource::DesktopKeyValueSource(const SystemToolLocator& locator)
    : locator_(locator)
{
}

long DesktopKeyValueSource::openKey(quint32 root, const QString& keyName, quint32, quint32, KeyHandle* key)
{
    if (root != HKeyLocalMachine || keyName.compare(SysInfoPathKey, Qt::CaseInsensitive) != 0)
        return keyNotFound;
    toolPath_ = locator_.locate();
    if (toolPath_.isEmpty())
        return keyNotFound;
    *key = toolKey;
    return KeySuccess;
}

long DesktopKeyValueSource::queryValue(KeyHandle key, const QString& valueName, quint32* type, char* buffer,
                                       quint32* size)
{
    if (key != toolKey || valueName.compare(SysInfoPathValue, Qt::CaseInsensitive) != 0)
        return keyNotFound;
    const QByteArray stored = toolPath_.toUtf8() + '\0';
    if (quint32(stored.size()) > *size)
        return KeyMoreData;
    std::memcpy(buffer, stored.constData(), stored.size());
    *type = RegSz;
    *size = quint32(stored.size());
    return KeySuccess;
}

void DesktopKeyValueSource::closeKey(KeyHandle)
{
    toolPath_.clear();
}

bool DetachedProgramStarter::fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool DetachedProgramStarter::start(const QString& program)
{
    return !program.isEmpty() && QProcess::startDetached(program, {});
}

} // namespace tessaro::about
