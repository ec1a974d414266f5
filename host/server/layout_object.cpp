#include "server/layout_object.h"

#include "server/block_object.h"
#include "server/drawing_content.h"

#include <vector>

namespace cadhost::server {

namespace {

std::vector<LayoutObject::Extension>& extensions()
{
    static std::vector<LayoutObject::Extension> registered;
    return registered;
}

} // namespace

void LayoutObject::addExtension(Extension extension)
{
    extensions().push_back(std::move(extension));
}

std::shared_ptr<LayoutObject> LayoutObject::create(std::weak_ptr<DrawingContent> content, QString key)
{
    std::shared_ptr<LayoutObject> object(new LayoutObject(std::move(content), std::move(key)));
    for (const Extension& extend : extensions())
        extend(*object);
    return object;
}

LayoutObject::LayoutObject(std::weak_ptr<DrawingContent> content, QString key)
    : content_(std::move(content)), key_(std::move(key))
{
    registerMembers();
}

bool LayoutObject::alive() const
{
    return layout() != nullptr;
}

engine::Layout* LayoutObject::layout() const
{
    auto content = content_.lock();
    return content && content->open() ? content->findLayout(key_) : nullptr;
}

std::shared_ptr<Document> LayoutObject::document() const
{
    auto content = content_.lock();
    if (!content || !content->open())
        return nullptr;
    return std::static_pointer_cast<Document>(content->document().shared_from_this());
}

void LayoutObject::markModified() const
{
    if (auto content = content_.lock())
        content->document().markModified();
}

engine::Layout& LayoutObject::checked() const
{
    engine::Layout* l = layout();
    if (!l)
        throw HostError(ErrDeleted, QStringLiteral("The Layout object has been deleted"));
    return *l;
}

void LayoutObject::registerMembers()
{
    readable(QStringLiteral("Name"), [this] { return checked().name; });
    readable(QStringLiteral("TabOrder"), [this] { return int(checked().tabOrder); });
    readable(QStringLiteral("ModelType"), [this] { return checked().isModel(); });
    readable(QStringLiteral("Block"), [this]() -> QVariant {
        auto content = content_.lock();
        const engine::Layout& l = checked();
        return objectValue(ObjectPtr(content->blockObject(l.blockName)));
    });
}

} // namespace cadhost::server
