#include "server/drawing_content.h"

#include "drawing_io.h"
#include "dxf/xref_bind.h"
#include "model/xref_paths.h"
#include "server/block_object.h"
#include "server/entity_collection_object.h"
#include "server/layout_object.h"
#include "server/layouts_object.h"

#include <QFileInfo>

namespace cadhost::server {

namespace {

QString nameKey(const QString& name) { return name.toUpper(); }

// The document members for the drawing's content.
const DocumentExtension contentMembers([](Document& document) {
    auto content = std::make_shared<DrawingContent>(document);
    std::weak_ptr<DrawingContent> weak = content;
    auto layouts = std::make_shared<LayoutsObject>(weak);
    auto blocks = std::make_shared<BlocksObject>(weak);
    document.readable(QStringLiteral("Layouts"), [layouts] { return objectValue(layouts); });
    document.readable(QStringLiteral("Blocks"), [blocks] { return objectValue(blocks); });
    document.readable(QStringLiteral("ModelSpace"), [content] { return objectValue(content->modelSpace()); });
    document.readable(QStringLiteral("PaperSpace"), [content] { return objectValue(content->paperSpace()); });
    document.writable(
        QStringLiteral("ActiveLayout"),
        [content] {
            const engine::Layout* active = content->activeLayout();
            if (!active)
                throw HostError(ErrNotFound, QStringLiteral("The drawing has no layouts"));
            return objectValue(content->layoutObject(*active));
        },
        [content](const QVariant& value) {
            const auto layout = std::dynamic_pointer_cast<LayoutObject>(toObject(value));
            engine::Layout* target = layout ? layout->layout() : nullptr;
            if (!target || layout->document().get() != &content->document())
                throw HostError(ErrInvalidCall, QStringLiteral("ActiveLayout must be set to a member of this "
                                                               "drawing's Layouts"));
            content->setActiveLayout(*target);
        });
});

} // namespace

QString DrawingContent::layoutKey(const engine::Layout& layout)
{
    return layout.handle ? engine::handleText(layout.handle) : QLatin1Char('=') + nameKey(layout.name);
}

engine::Layout* DrawingContent::findLayout(const QString& key)
{
    for (engine::Layout& l : drawing().layouts)
        if (layoutKey(l) == key)
            return &l;
    return nullptr;
}

std::shared_ptr<LayoutObject> DrawingContent::layoutObject(const engine::Layout& layout)
{
    const QString key = layoutKey(layout);
    auto it = layouts_.constFind(key);
    if (it != layouts_.constEnd())
        return it.value();
    auto object = LayoutObject::create(weak_from_this(), key);
    layouts_.insert(key, object);
    return object;
}

std::shared_ptr<BlockObject> DrawingContent::blockObject(const QString& name)
{
    const QString key = nameKey(name);
    auto it = blocks_.constFind(key);
    if (it != blocks_.constEnd())
        return it.value();
    auto object = std::make_shared<BlockObject>(weak_from_this(), name);
    blocks_.insert(key, object);
    return object;
}

std::shared_ptr<EntityCollectionObject> DrawingContent::modelSpace()
{
    if (!modelSpace_) {
        std::weak_ptr<DrawingContent> weak = weak_from_this();
        modelSpace_ = std::make_shared<EntityCollectionObject>(
            QStringLiteral("ModelSpace"), weak, drawingPtr(), [](engine::Drawing& d) { return d.modelSpace(); },
            [weak]() -> ObjectPtr {
                auto content = weak.lock();
                if (!content)
                    return nullptr;
                for (const engine::Layout& l : content->drawing().layouts)
                    if (l.isModel())
                        return content->layoutObject(l);
                return nullptr;
            });
    }
    return modelSpace_;
}

std::shared_ptr<EntityCollectionObject> DrawingContent::paperSpace()
{
    if (!paperSpace_) {
        std::weak_ptr<DrawingContent> weak = weak_from_this();
        paperSpace_ = std::make_shared<EntityCollectionObject>(
            QStringLiteral("PaperSpace"), weak, drawingPtr(),
            [weak](engine::Drawing& d) -> engine::Block* {
                auto content = weak.lock();
                const engine::Layout* layout = content ? content->paperLayout() : nullptr;
                return layout ? d.layoutBlock(*layout) : nullptr;
            },
            [weak]() -> ObjectPtr {
                auto content = weak.lock();
                const engine::Layout* layout = content ? content->paperLayout() : nullptr;
                return layout ? ObjectPtr(content->layoutObject(*layout)) : nullptr;
            });
    }
    return paperSpace_;
}

const engine::Layout* DrawingContent::activeLayout()
{
    engine::Drawing& d = drawing();
    if (const engine::Layout* l = d.findLayout(d.header.activeLayoutName))
        return l;
    const auto ordered = d.layoutsInTabOrder();
    return ordered.empty() ? nullptr : ordered.front();
}

void DrawingContent::setActiveLayout(const engine::Layout& layout)
{
    engine::Drawing& d = drawing();
    d.header.activeLayoutName = layout.name;
    d.header.tileMode = layout.isModel();
    if (!layout.isModel())
        paperLayoutKey_ = layoutKey(layout);
}

const engine::Layout* DrawingContent::paperLayout()
{
    const engine::Layout* active = activeLayout();
    if (active && !active->isModel())
        return active;
    if (!paperLayoutKey_.isEmpty())
        if (const engine::Layout* l = findLayout(paperLayoutKey_))
            return l;
    // The one whose block is *Paper_Space was shown last; else the first sheet.
    engine::Drawing& d = drawing();
    for (const engine::Layout& l : d.layouts)
        if (l.blockName.compare(QLatin1String("*Paper_Space"), Qt::CaseInsensitive) == 0)
            return &l;
    for (const engine::Layout* l : d.layoutsInTabOrder())
        if (!l->isModel())
            return l;
    return nullptr;
}

engine::Block& DrawingContent::xrefBlock(const QString& blockName)
{
    engine::Block* block = drawing().findBlock(blockName);
    if (!block)
        throw HostError(ErrDeleted, QStringLiteral("The Block object has been deleted"));
    if (!block->isXref())
        throw HostError(ErrInvalidCall, QStringLiteral("%1 is not an external reference").arg(block->name));
    return *block;
}

DrawingContent::XrefState DrawingContent::load(const engine::Block& block) const
{
    XrefState state;
    const QString file = engine::resolveXrefFile(block.xrefPath, document_.folder());
    if (file.isEmpty()) {
        state.missing = true;
        return state;
    }
    if (QFileInfo(file) == QFileInfo(document_.fullPath())) {
        state.error = QStringLiteral("%1 refers to the drawing itself").arg(block.name);
        return state;
    }
    engine::LoadResult loaded = engine::loadDrawing(file);
    state.database = std::move(loaded.drawing);
    state.error = loaded.error;
    return state;
}

std::shared_ptr<engine::Drawing> DrawingContent::xrefDatabase(const QString& blockName)
{
    const engine::Block& block = xrefBlock(blockName);
    const QString key = nameKey(block.name);
    if (!xrefs_.contains(key))
        xrefs_.insert(key, load(block));
    const XrefState& state = xrefs_[key];
    if (state.database)
        return state.database;
    if (state.missing)
        throw HostError(ErrNoDatabase, QStringLiteral("No database"));
    throw HostError(ErrFileOpen, state.error);
}

void DrawingContent::reloadXref(const QString& blockName)
{
    const engine::Block& block = xrefBlock(blockName);
    XrefState state = load(block);
    const QString error = state.error;
    const bool failed = !state.database && !state.missing;
    xrefs_.insert(nameKey(block.name), std::move(state));
    document_.markModified();
    // A file that is there but cannot be read is worth an error; a missing one
    // just leaves the reference unloaded, as the probe then says.
    if (failed)
        throw HostError(ErrFileOpen, error);
}

void DrawingContent::forgetXref(const QString& blockName)
{
    xrefs_.remove(nameKey(blockName));
}

void DrawingContent::bindXref(const QString& blockName, bool insertNames)
{
    const std::shared_ptr<engine::Drawing> database = xrefDatabase(blockName);
    const QString error = engine::dxf::bindXref(drawing(), xrefBlock(blockName).name, *database, insertNames);
    if (!error.isEmpty())
        throw HostError(ErrRefused, QStringLiteral("Cannot bind %1: %2").arg(blockName, error));
    forgetXref(blockName);
    document_.markModified();
}

} // namespace cadhost::server
