#include "server/entity_collection_object.h"

#include "server/drawing_content.h"
#include "server/entity_object.h"

namespace cadhost::server {

EntityCollectionObject::EntityCollectionObject(QString typeName, std::weak_ptr<DrawingContent> content,
                                               std::shared_ptr<engine::Drawing> drawing,
                                               std::function<engine::Block*(engine::Drawing&)> block,
                                               std::function<ObjectPtr()> layout)
    : typeName_(std::move(typeName)), content_(std::move(content)), drawing_(std::move(drawing)),
      block_(std::move(block))
{
    readable(QStringLiteral("Count"), [this] { return int(this->block().entities.size()); });
    method(QStringLiteral("Item"), 1, 1, [this](const Args& args) { return objectValue(item(args.integer(0))); });
    method(QStringLiteral("Items"), 0, 0, [this](const Args&) {
        QList<ObjectPtr> out;
        const qint64 n = qint64(this->block().entities.size());
        for (qint64 i = 0; i < n; ++i)
            out.push_back(item(i));
        return objectListValue(out);
    });
    readable(QStringLiteral("Layout"), [this, layout] {
        ObjectPtr l = layout ? layout() : nullptr;
        if (!l)
            throw HostError(ErrNotFound, QStringLiteral("%1 belongs to no layout").arg(typeName_));
        return objectValue(l);
    });
}

bool EntityCollectionObject::alive() const
{
    auto c = content_.lock();
    return c && c->open();
}

engine::Block& EntityCollectionObject::block() const
{
    engine::Block* b = block_(*drawing_);
    if (!b)
        throw HostError(ErrNotFound, QStringLiteral("The drawing has no %1").arg(typeName_));
    return *b;
}

ObjectPtr EntityCollectionObject::item(qint64 index)
{
    engine::Block& b = block();
    const qint64 count = qint64(b.entities.size());
    if (index < 0 || index >= count)
        throw HostError(ErrNotFound, QStringLiteral("There is no entity at index %1 (%2 entities)").arg(index).arg(count));
    const engine::Entity& e = b.entities[std::size_t(index)];
    // PaperSpace changes blocks with the active layout, so the block is part of the key.
    const QString key = b.name.toUpper() + QLatin1Char(':')
                        + (e.properties.handle ? engine::handleText(e.properties.handle)
                                               : QLatin1Char('#') + QString::number(index));
    auto it = entities_.constFind(key);
    if (it != entities_.constEnd())
        return it.value();

    // Found again at each call: by handle where there is one (positions move
    // when entities are added), else by position.
    const engine::Handle handle = e.properties.handle;
    const QString blockName = b.name;
    std::shared_ptr<engine::Drawing> drawing = drawing_;
    auto find = [drawing, blockName, handle, index]() -> engine::Entity* {
        engine::Block* block = drawing->findBlock(blockName);
        if (!block)
            return nullptr;
        auto& list = block->entities;
        if (index < qint64(list.size()) && list[std::size_t(index)].properties.handle == handle)
            return &list[std::size_t(index)];
        if (handle == 0)
            return nullptr;
        for (engine::Entity& candidate : list)
            if (candidate.properties.handle == handle)
                return &candidate;
        return nullptr;
    };
    std::weak_ptr<DrawingContent> content = content_;
    auto alive = [content] {
        auto c = content.lock();
        return c && c->open();
    };
    auto owner = content_.lock();
    const bool own = owner && owner->drawingPtr() == drawing_;
    auto modified = [content] {
        if (auto c = content.lock())
            c->document().markModified();
    };
    auto object = own ? std::make_shared<EntityObject>(find, alive, drawing_, modified)
                      : std::make_shared<EntityObject>(find, alive);
    entities_.insert(key, object);
    return object;
}

} // namespace cadhost::server
