#pragma once
// A block definition of an open drawing, and the Blocks collection in table
// order. An external reference is a block too: IsXRef, Path, XRefDatabase,
// Reload and Bind work on it.

#include "model/drawing.h"
#include "server/automation_object.h"

#include <memory>

namespace cadhost::server {

class DrawingContent;
class EntityCollectionObject;

class BlockObject : public AutomationObject {
public:
    BlockObject(std::weak_ptr<DrawingContent> content, QString name);
    QString typeName() const override { return QStringLiteral("Block"); }
    bool alive() const override;

private:
    void registerMembers();
    std::shared_ptr<DrawingContent> content() const;

    std::weak_ptr<DrawingContent> content_;
    QString name_;
    std::shared_ptr<EntityCollectionObject> entities_;
    // The XRefDatabase object handed out last, and the drawing it shows.
    ObjectPtr database_;
    std::shared_ptr<engine::Drawing> databaseDrawing_;
};

class BlocksObject : public AutomationObject {
public:
    explicit BlocksObject(std::weak_ptr<DrawingContent> content);
    QString typeName() const override { return QStringLiteral("Blocks"); }
    bool alive() const override;

private:
    std::shared_ptr<DrawingContent> content() const;
    std::weak_ptr<DrawingContent> content_;
};

} // namespace cadhost::server
