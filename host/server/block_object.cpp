#include "server/block_object.h"

#include "dxf/record_edit.h"
#include "server/drawing_content.h"
#include "server/entity_collection_object.h"
#include "server/layout_object.h"

namespace cadhost::server {

namespace {

// The drawing of an external reference, as XRefDatabase hands it out: its
// model space, counted and walked like the document's own.
class XrefDatabaseObject : public AutomationObject {
public:
    XrefDatabaseObject(std::weak_ptr<DrawingContent> content, std::shared_ptr<engine::Drawing> database)
        : content_(content)
    {
        auto modelSpace = std::make_shared<EntityCollectionObject>(
            QStringLiteral("ModelSpace"), content, database, [](engine::Drawing& d) { return d.modelSpace(); },
            nullptr);
        readable(QStringLiteral("ModelSpace"), [modelSpace] { return objectValue(modelSpace); });
    }
    QString typeName() const override { return QStringLiteral("Database"); }
    bool alive() const override
    {
        auto c = content_.lock();
        return c && c->open();
    }

private:
    std::weak_ptr<DrawingContent> content_;
};

std::shared_ptr<DrawingContent> lockContent(const std::weak_ptr<DrawingContent>& weak, const char* type)
{
    auto c = weak.lock();
    if (!c || !c->open())
        throw HostError(ErrDeleted, QStringLiteral("The %1 object has been deleted").arg(QLatin1String(type)));
    return c;
}

} // namespace

BlockObject::BlockObject(std::weak_ptr<DrawingContent> owner, QString name)
    : content_(std::move(owner)), name_(std::move(name))
{
    registerMembers();
}

bool BlockObject::alive() const
{
    auto c = content_.lock();
    return c && c->open() && c->drawing().findBlock(name_);
}

std::shared_ptr<DrawingContent> BlockObject::content() const
{
    return lockContent(content_, "Block");
}

void BlockObject::registerMembers()
{
    auto block = [this]() -> engine::Block& {
        engine::Block* b = content()->drawing().findBlock(name_);
        if (!b)
            throw HostError(ErrDeleted, QStringLiteral("The Block object has been deleted"));
        return *b;
    };
    const QString name = name_;
    entities_ = std::make_shared<EntityCollectionObject>(
        QStringLiteral("Block"), content_, content()->drawingPtr(),
        [name](engine::Drawing& d) { return d.findBlock(name); },
        [weak = content_, name]() -> ObjectPtr {
            auto c = weak.lock();
            const engine::Block* b = c ? c->drawing().findBlock(name) : nullptr;
            if (!b || !b->layout)
                return nullptr;
            for (const engine::Layout& l : c->drawing().layouts)
                if (l.handle == b->layout)
                    return c->layoutObject(l);
            return nullptr;
        });

    readable(QStringLiteral("Name"), [block] { return block().name; });
    readable(QStringLiteral("IsXRef"), [block] { return block().isXref(); });
    readable(QStringLiteral("IsLayout"), [block] { return block().isModelSpace() || block().isPaperSpace(); });
    readable(QStringLiteral("Origin"), [block] {
        const engine::Vec3 p = block().basePoint;
        return QVariant::fromValue(QList<double>{p.x, p.y, p.z});
    });
    writable(
        QStringLiteral("Path"), [block] { return block().xrefPath; },
        [this, block](const QVariant& value) {
            const QString path = toString(value);
            engine::Block& b = block();
            if (!b.isXref())
                throw HostError(ErrInvalidCall, QStringLiteral("%1 is not an external reference").arg(b.name));
            auto c = content();
            engine::dxf::setXrefPath(c->drawing(), b, path);
            c->forgetXref(b.name);
            c->document().markModified();
        });
    readable(QStringLiteral("XRefDatabase"), [this] {
        std::shared_ptr<engine::Drawing> database = content()->xrefDatabase(name_);
        if (database != databaseDrawing_) {
            database_ = std::make_shared<XrefDatabaseObject>(content_, database);
            databaseDrawing_ = database;
        }
        return objectValue(database_);
    });
    method(QStringLiteral("Reload"), 0, 0, [this](const Args&) {
        content()->reloadXref(name_);
        return QVariant();
    });
    method(QStringLiteral("Bind"), 1, 1, [this](const Args& args) {
        content()->bindXref(name_, args.boolean(0));
        return QVariant();
    });
    readable(QStringLiteral("Count"), [this] { return entities_->get(QStringLiteral("Count")); });
    method(QStringLiteral("Item"), 1, 1, [this](const Args& args) {
        return entities_->call(QStringLiteral("Item"), {args.raw(0)});
    });
    method(QStringLiteral("Items"), 0, 0, [this](const Args&) { return entities_->call(QStringLiteral("Items"), {}); });
    readable(QStringLiteral("Layout"), [this] { return entities_->get(QStringLiteral("Layout")); });
}

BlocksObject::BlocksObject(std::weak_ptr<DrawingContent> owner) : content_(std::move(owner))
{
    auto items = [this] {
        auto c = this->content();
        QList<ObjectPtr> out;
        for (const engine::Block& b : c->drawing().blocks)
            out.push_back(c->blockObject(b.name));
        return out;
    };
    readable(QStringLiteral("Count"), [this] { return int(content()->drawing().blocks.size()); });
    method(QStringLiteral("Items"), 0, 0, [items](const Args&) { return objectListValue(items()); });
    method(QStringLiteral("Item"), 1, 1, [this, items](const Args& args) {
        if (args.isIndex(0)) {
            const QList<ObjectPtr> all = items();
            const qint64 index = args.integer(0);
            if (index < 0 || index >= all.size())
                throw HostError(ErrNotFound,
                                QStringLiteral("There is no block at index %1 (%2 blocks)").arg(index).arg(all.size()));
            return objectValue(all.at(index));
        }
        const QString name = args.string(0);
        const engine::Block* b = content()->drawing().findBlock(name);
        if (!b)
            throw HostError(ErrNotFound, QStringLiteral("There is no block named '%1'").arg(name));
        return objectValue(content()->blockObject(b->name));
    });
}

bool BlocksObject::alive() const
{
    auto c = content_.lock();
    return c && c->open();
}

std::shared_ptr<DrawingContent> BlocksObject::content() const
{
    return lockContent(content_, "Blocks");
}

} // namespace cadhost::server
