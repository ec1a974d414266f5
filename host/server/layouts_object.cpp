#include "server/layouts_object.h"

#include "server/drawing_content.h"
#include "server/layout_object.h"

namespace cadhost::server {

LayoutsObject::LayoutsObject(std::weak_ptr<DrawingContent> owner) : content_(std::move(owner))
{
    readable(QStringLiteral("Count"), [this] { return int(content()->drawing().layouts.size()); });
    method(QStringLiteral("Items"), 0, 0, [this](const Args&) { return objectListValue(items()); });
    method(QStringLiteral("Item"), 1, 1, [this](const Args& args) {
        const QList<ObjectPtr> all = items();
        if (args.isIndex(0)) {
            const qint64 index = args.integer(0);
            if (index < 0 || index >= all.size())
                throw HostError(ErrNotFound,
                                QStringLiteral("There is no layout at index %1 (%2 layouts)").arg(index).arg(all.size()));
            return objectValue(all.at(index));
        }
        const QString name = args.string(0);
        const engine::Layout* layout = content()->drawing().findLayout(name);
        if (!layout)
            throw HostError(ErrNotFound, QStringLiteral("There is no layout named '%1'").arg(name));
        return objectValue(content()->layoutObject(*layout));
    });
}

bool LayoutsObject::alive() const
{
    auto c = content_.lock();
    return c && c->open();
}

std::shared_ptr<DrawingContent> LayoutsObject::content() const
{
    auto c = content_.lock();
    if (!c)
        throw HostError(ErrDeleted, QStringLiteral("The Layouts object has been deleted"));
    return c;
}

QList<ObjectPtr> LayoutsObject::items() const
{
    auto c = content();
    QList<ObjectPtr> out;
    for (const engine::Layout* l : c->drawing().layoutsInTabOrder())
        out.push_back(c->layoutObject(*l));
    return out;
}

} // namespace cadhost::server
