#pragma once
// The entities of one block as a collection: ModelSpace, PaperSpace, a
// block's own entities, or the model space of an external reference's drawing.

#include "model/drawing.h"
#include "server/automation_object.h"

#include <QHash>

#include <functional>
#include <memory>

namespace cadhost::server {

class DrawingContent;
class EntityObject;

class EntityCollectionObject : public AutomationObject {
public:
    // block finds the block at each call (null when it is gone); layout gives
    // the Layout object (null for blocks that are not a layout's). Entities of
    // the content's own drawing can be changed; those of another drawing
    // (an external reference's) cannot.
    EntityCollectionObject(QString typeName, std::weak_ptr<DrawingContent> content,
                           std::shared_ptr<engine::Drawing> drawing,
                           std::function<engine::Block*(engine::Drawing&)> block, std::function<ObjectPtr()> layout);

    QString typeName() const override { return typeName_; }
    bool alive() const override;

private:
    engine::Block& block() const;
    ObjectPtr item(qint64 index);

    QString typeName_;
    std::weak_ptr<DrawingContent> content_;
    std::shared_ptr<engine::Drawing> drawing_;
    std::function<engine::Block*(engine::Drawing&)> block_;
    // Entity objects by block and handle (or position, for entities without one).
    QHash<QString, std::shared_ptr<EntityObject>> entities_;
};

} // namespace cadhost::server
