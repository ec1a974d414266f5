#include "server/documents.h"

#include "drawing_io.h"

#include <QFileInfo>

namespace cadhost::server {

std::shared_ptr<Documents> Documents::create(std::shared_ptr<SystemVariables> variables)
{
    return std::shared_ptr<Documents>(new Documents(std::move(variables)));
}

Documents::Documents(std::shared_ptr<SystemVariables> variables) : variables_(std::move(variables))
{
    registerMembers();
}

void Documents::registerMembers()
{
    readable(QStringLiteral("Count"), [this] { return int(documents_.size()); });
    method(QStringLiteral("Item"), 1, 1, [this](const Args& args) { return objectValue(item(args)); });
    method(QStringLiteral("Items"), 0, 0, [this](const Args&) {
        return objectListValue(QList<ObjectPtr>(documents_.cbegin(), documents_.cend()));
    });
    method(QStringLiteral("Add"), 0, 0, [this](const Args&) { return objectValue(add()); });
    method(QStringLiteral("Open"), 1, 2, [this](const Args& args) {
        return objectValue(open(args.string(0), args.has(1) && args.boolean(1)));
    });
}

std::weak_ptr<Documents> Documents::self()
{
    return std::static_pointer_cast<Documents>(shared_from_this());
}

std::shared_ptr<Document> Documents::adopt(std::shared_ptr<Document> document)
{
    documents_.push_back(document);
    active_ = document;
    return document;
}

std::shared_ptr<Document> Documents::add()
{
    const QString name = QStringLiteral("Drawing%1.dwg").arg(nextNewDrawing_++);
    return adopt(Document::create(engine::Drawing::createNew(), name, QString(), false, variables_, self()));
}

std::shared_ptr<Document> Documents::open(const QString& path, bool readOnly)
{
    if (path.trimmed().isEmpty())
        throw HostError(ErrFileOpen, QStringLiteral("Cannot open a drawing: no file name was given"));
    const QFileInfo file(path);
    const QString fullPath = file.absoluteFilePath();
    engine::LoadResult loaded = engine::loadDrawing(fullPath);
    if (!loaded.drawing)
        throw HostError(ErrFileOpen, loaded.error.isEmpty() ? QStringLiteral("Cannot open %1").arg(fullPath)
                                                            : loaded.error);
    return adopt(Document::create(std::move(loaded.drawing), file.fileName(), fullPath, readOnly, variables_, self()));
}

std::shared_ptr<Document> Documents::item(const Args& args) const
{
    if (args.isIndex(0)) {
        const qint64 index = args.integer(0);
        if (index < 0 || index >= documents_.size())
            throw HostError(ErrNotFound, QStringLiteral("There is no document at index %1 (%2 open)")
                                             .arg(index)
                                             .arg(documents_.size()));
        return documents_.at(index);
    }
    const QString key = args.string(0);
    for (const std::shared_ptr<Document>& document : documents_)
        if (document->name().compare(key, Qt::CaseInsensitive) == 0 || document->fullPath() == key)
            return document;
    throw HostError(ErrNotFound, QStringLiteral("No open document is named '%1'").arg(key));
}

void Documents::activate(const Document& document)
{
    for (const std::shared_ptr<Document>& candidate : documents_)
        if (candidate.get() == &document)
            active_ = candidate;
}

void Documents::remove(Document& document)
{
    const auto at = std::find_if(documents_.begin(), documents_.end(),
                                 [&](const std::shared_ptr<Document>& d) { return d.get() == &document; });
    if (at == documents_.end())
        return;
    const qsizetype index = at - documents_.begin();
    const bool wasActive = active_.get() == &document;
    std::shared_ptr<Document> keep = *at;
    documents_.removeAt(index);
    keep->markClosed();
    if (wasActive)
        active_ = documents_.isEmpty() ? nullptr : documents_.at(std::min(index, documents_.size() - 1));
}

} // namespace cadhost::server
