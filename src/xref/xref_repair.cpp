#include "xref/xref_repair.h"

#include <QRegularExpression>

namespace tessaro::xref {

using automation::ObjectRef;
using automation::Result;

namespace {

const QString kNoDatabase = QStringLiteral("No database");
const QString kNotFound = QStringLiteral("not Found");

// Saved paths come from drawings made on either kind of system.
bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

} // namespace

Result probeXrefDatabase(const ObjectRef& block)
{
    Result database = automation::get(block, QStringLiteral("XRefDatabase"));
    if (!database.ok())
        return database;
    Result modelSpace = automation::get(database.object(), QStringLiteral("ModelSpace"));
    if (!modelSpace.ok())
        return modelSpace;
    return automation::get(modelSpace.object(), QStringLiteral("Count"));
}

XrefRepair::XrefRepair(cad::CadConnection& connection, UserInput& input, const StopFlag& stop,
                       const FileTree& files)
    : connection_(connection), input_(input), stop_(stop), files_(files)
{
}

bool XrefRepair::stopRequested()
{
    return stopAfterPendingInput(input_, stop_);
}

bool XrefRepair::ReloadExternalReferences()
{
    connection_.EnsureAutoCADResetting();
    ObjectRef app = connection_.application();
    ObjectRef doc = automation::get(app, QStringLiteral("ActiveDocument")).object();
    if (!doc)
        return false;
    const QString folder = automation::get(doc, QStringLiteral("Path")).string();
    int budget = 0;

    ObjectRef blocks = automation::get(doc, QStringLiteral("Blocks")).object();
    const QList<ObjectRef> all = automation::call(blocks, QStringLiteral("Items")).objects();
    for (const ObjectRef& block : all) {
        if (stopRequested())
            return false;
        if (!automation::get(block, QStringLiteral("IsXRef")).boolean())
            continue;
        Result probe = probeXrefDatabase(block);
        if (probe.ok() || probe.description() != kNoDatabase)
            continue;
        if (repair(blocks, block, folder, budget) == Outcome::Stopped)
            return false;
    }

    automation::call(app, QStringLiteral("ZoomExtents"));
    automation::call(doc, QStringLiteral("Regen"), {QVariant::fromValue<qint32>(1)});
    automation::call(doc, QStringLiteral("Regen"), {QVariant::fromValue<qint32>(0)});
    return true;
}

XrefRepair::Outcome XrefRepair::repair(const ObjectRef& blocks, const ObjectRef& block, const QString& folder,
                                       int& budget)
{
    const QString savedPath = automation::get(block, QStringLiteral("Path")).string();

    // The file name follows the last separator at the second character or later.
    QString fileName;
    for (qsizetype i = savedPath.size() - 1; i >= 1; --i) {
        if (stopRequested())
            return Outcome::Stopped;
        if (isSeparator(savedPath.at(i))) {
            fileName = savedPath.mid(i + 1);
            break;
        }
    }
    found_ = false;

    bool stopped = false;
    bool reloaded = rerootAtDrawingFolder(block, savedPath, folder, stopped);
    if (stopped)
        return Outcome::Stopped;
    if (!reloaded) {
        walkUpDrawingFolders(blocks, block, fileName, folder, budget, stopped);
        if (stopped)
            return Outcome::Stopped;
    }

    // Reload once more whatever happened, so the host looks at the reference again.
    const QString name = automation::get(block, QStringLiteral("Name")).string();
    ObjectRef byName = automation::call(blocks, QStringLiteral("Item"), {name}).object();
    automation::call(byName, QStringLiteral("Reload"));
    probeXrefDatabase(block);
    return Outcome::Done;
}

// Finds a part of the saved path in the drawing's folder and tries the saved
// path's tail below that place: C:\Old\Jobs\Xref\grid.dwg for a drawing in
// /home/u/Work/Jobs gives /home/u/Work/Jobs/Xref/grid.dwg.
bool XrefRepair::rerootAtDrawingFolder(const ObjectRef& block, const QString& savedPath, const QString& folder,
                                       bool& stopped)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    const QStringList savedParts = savedPath.split(separators);
    for (qsizetype i = 1; i < savedParts.size(); ++i) {
        if (stopRequested()) {
            stopped = true;
            return false;
        }
        const QString& part = savedParts.at(i);
        const qsizetype inFolder = folder.indexOf(part);
        if (part.size() <= 2 || inFolder < 1)
            continue;
        QString candidate = folder.left(inFolder) + savedPath.mid(savedPath.indexOf(part));
        candidate.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (files_.fileExists(candidate)) {
            automation::put(block, QStringLiteral("Path"), candidate);
            automation::call(block, QStringLiteral("Reload"));
            return true;
        }
    }
    return false;
}

// Climbs the drawing's folders, last first, and searches each parent tree for
// the file; the last search folder is "/".
bool XrefRepair::walkUpDrawingFolders(const ObjectRef& blocks, const ObjectRef& block, const QString& fileName,
                                      const QString& folder, int& budget, bool& stopped)
{
    const QString relative = folder.startsWith(QLatin1Char('/')) ? folder.mid(1) : QString();
    const QStringList parts = relative.isEmpty() ? QStringList() : relative.split(QLatin1Char('/'));
    for (qsizetype i = parts.size() - 1; i >= 0; --i) {
        if (stopRequested()) {
            stopped = true;
            return false;
        }
        const QString& part = parts.at(i);
        ++budget;
        if (budget > kWalkBudget || part.contains(QLatin1Char(':')) || part.contains(QStringLiteral("\\\\")))
            return false;
        found_ = false;
        foundPath_.clear();
        const qsizetype inFolder = folder.indexOf(part);
        if (part.contains(QLatin1Char('.')) || part.size() <= 2 || inFolder < 1)
            continue;
        // A reference without a file name cannot be found; no need to walk a tree for it.
        if (!fileName.isEmpty())
            FindFileInTree(folder.left(inFolder), fileName);
        if (foundPath_.size() > 2 && found_ && files_.fileExists(foundPath_)) {
            automation::put(block, QStringLiteral("Path"), foundPath_);
            const QString name = automation::get(block, QStringLiteral("Name")).string();
            automation::call(automation::call(blocks, QStringLiteral("Item"), {name}).object(),
                             QStringLiteral("Reload"));
            return true;
        }
    }
    return false;
}

QString XrefRepair::FindFileInTree(const QString& folder, const QString& name)
{
    if (found_)
        return {};
    searchTree(folder, name);
    return found_ ? foundPath_ : kNotFound;
}

bool XrefRepair::searchTree(const QString& folder, const QString& name)
{
    QString base = folder;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    const std::optional<QList<FolderEntry>> listing = files_.entries(base);
    if (!listing)
        return false;
    QStringList subFolders;
    for (const FolderEntry& entry : *listing) {
        if (entry.isFolder) {
            subFolders.push_back(entry.name);
        } else if (entry.name == name) {
            foundPath_ = base + entry.name;
            found_ = true;
            return true;
        }
    }
    for (const QString& sub : subFolders) {
        if (found_)
            break;
        if (!searchTree(base + sub + QLatin1Char('/'), name))
            return false;
    }
    return true;
}

} // namespace tessaro::xref
