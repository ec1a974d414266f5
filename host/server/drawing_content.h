#pragma once
// The content of an open drawing as the host serves it: layouts, model and
// paper space, blocks, external references and their loaded drawings.
//
// One DrawingContent belongs to each document (the document's members hold
// it). It hands out the same object for the same thing every time, keeps
// track of the active layout, and loads the drawings of external references
// when they are first asked for.

#include "model/drawing.h"
#include "server/document.h"

#include <QHash>

#include <memory>

namespace cadhost::server {

class BlockObject;
class EntityCollectionObject;
class LayoutObject;

class DrawingContent : public std::enable_shared_from_this<DrawingContent> {
public:
    explicit DrawingContent(Document& document) : document_(document) {}

    Document& document() { return document_; }
    bool open() const { return document_.isOpen(); }
    engine::Drawing& drawing() { return *document_.drawing(); }
    const std::shared_ptr<engine::Drawing>& drawingPtr() { return document_.drawing(); }

    // Layouts are known by their handle, or by name in drawings without handles.
    static QString layoutKey(const engine::Layout& layout);
    engine::Layout* findLayout(const QString& key);

    std::shared_ptr<LayoutObject> layoutObject(const engine::Layout& layout);
    std::shared_ptr<BlockObject> blockObject(const QString& name);
    std::shared_ptr<EntityCollectionObject> modelSpace();
    std::shared_ptr<EntityCollectionObject> paperSpace();

    const engine::Layout* activeLayout();
    void setActiveLayout(const engine::Layout& layout);
    // The paper-space layout that PaperSpace shows: the active layout, or the
    // paper-space layout that was active last.
    const engine::Layout* paperLayout();

    // The loaded drawing of an external reference, loading it on first use.
    // Fails with "No database" when its file cannot be found.
    std::shared_ptr<engine::Drawing> xrefDatabase(const QString& blockName);
    // Loads it again from the block's current path.
    void reloadXref(const QString& blockName);
    // Forgets the loaded drawing (after its path changed).
    void forgetXref(const QString& blockName);
    // Binds the external reference into this drawing.
    void bindXref(const QString& blockName, bool insertNames);

private:
    struct XrefState {
        std::shared_ptr<engine::Drawing> database; // null when not loaded
        bool missing = false;                        // its file could not be found
        QString error;                               // its file could not be read
    };
    XrefState load(const engine::Block& block) const;
    engine::Block& xrefBlock(const QString& blockName);

    Document& document_;
    QHash<QString, std::shared_ptr<LayoutObject>> layouts_;
    QHash<QString, std::shared_ptr<BlockObject>> blocks_;
    std::shared_ptr<EntityCollectionObject> modelSpace_;
    std::shared_ptr<EntityCollectionObject> paperSpace_;
    QHash<QString, XrefState> xrefs_;
    QString paperLayoutKey_;
};

} // namespace cadhost::server
