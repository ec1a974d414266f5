#pragma once
// On the desktop there is no machine-wide key store naming the system
// information program. These pieces stand in for it: a locator finds one of the
// desktop's own system information tools, and a key source answers the
// program's path under the key where it is looked up first.

#include "about/key_value_source.h"
#include "about/start_sys_info.h"

#include <QStringList>

namespace tessaro::about {

class SystemToolLocator {
public:
    virtual ~SystemToolLocator() = default;
    // Full path of the system information tool, or an empty text.
    virtual QString locate() const = 0;
};

// The first of a fixed list of known tools found as an executable file in the
// search folders (the folders of PATH when none are given).
class PathToolLocator : public SystemToolLocator {
public:
    static const QStringList& knownTools();

    explicit PathToolLocator(QStringList searchFolders = {});
    QString locate() const override;

private:
    QStringList searchFolders_;
};

// Holds one key, the first location of the lookup, whose PATH value is the
// located tool. Every other key is missing.
class DesktopKeyValueSource : public KeyValueSource {
public:
    explicit DesktopKeyValueSource(const SystemToolLocator& locator);

    long openKey(quint32 root, const QString& keyName, quint32 options, quint32 accessMask,
                 KeyHandle* key) override;
    long queryValue(KeyHandle key, const QString& valueName, quint32* type, char* buffer,
                    quint32* size) override;
    void closeKey(KeyHandle key) override;

private:
    const SystemToolLocator& locator_;
    QString toolPath_;
};

// Starts programs detached from Tessaro, directly (never through a shell).
class DetachedProgramStarter : public ProgramStarter {
public:
    bool fileExists(const QString& path) override;
    bool start(const QString& program) override;
};

} // namespace tessaro::about
