#include "job_rig.h"

#include <QDir>
#include <QFile>

namespace tessaro::testing {

JobRig::JobRig(const xref::FileTree* tree)
    : files(tree ? *tree : localFiles), repair(connection, shell, stop, files), documents(context, repair),
      plotter(context, repair), print(context, documents, plotter), bind(context, documents)
{
    hosts.push_back(std::make_unique<FakeCadHost>(log));
    connector.onAttach(QStringLiteral("AutoCAD.Application"), [this] {
        if (*host().dead)
            return Result::fromError(automation::ErrNoRunningInstance, QStringLiteral("No running instance"));
        return Result::fromValue(objectValue(host().app));
    });
    connector.onCreate(QStringLiteral("AutoCAD.Application.17"), [this] {
        auto fresh = std::make_unique<FakeCadHost>(log);
        fresh->drawings = host().drawings;
        fresh->fileExists = host().fileExists;
        hosts.push_back(std::move(fresh));
        log->add(QStringLiteral("new host"));
        return Result::fromValue(objectValue(host().app));
    });
    connection.setAcadApp(host().app);
}

QString JobRig::addDrawing(const QString& fileName, const DrawingSpec& spec, bool onDisk, bool selected)
{
    const QString folder = dir.path() + QLatin1Char('/');
    const QString path = folder + fileName;
    if (onDisk) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("0\nSECTION\n0\nEOF\n");
    }
    shell.rows.push_back({folder, fileName, selected});
    host().drawings.insert(path, spec);
    return path;
}

void JobRig::letHostDie()
{
    host().die();
}

QStringList JobRig::logLines() const
{
    return entries({QStringLiteral("log "), QStringLiteral("append ")});
}

QStringList JobRig::entries(const QStringList& prefixes) const
{
    QStringList out;
    for (const QString& e : log->entries)
        for (const QString& p : prefixes)
            if (e.startsWith(p)) {
                out.push_back(e);
                break;
            }
    return out;
}

} // namespace tessaro::testing
