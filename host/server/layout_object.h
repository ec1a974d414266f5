#pragma once
// A layout of an open drawing: model space or a paper-space sheet.
//
// Members that belong to other concerns (the plot settings) are added by
// their own code through a LayoutExtension, which runs for every new layout
// object; such members reach the layout through layout() and report their
// changes with markModified().

#include "model/layout.h"
#include "server/document.h"

#include <functional>
#include <memory>

namespace cadhost::server {

class DrawingContent;

class LayoutObject : public AutomationObject {
public:
    using Extension = std::function<void(LayoutObject&)>;

    static std::shared_ptr<LayoutObject> create(std::weak_ptr<DrawingContent> content, QString key);

    QString typeName() const override { return QStringLiteral("Layout"); }
    bool alive() const override;

    // The layout in its drawing; null once the drawing is closed.
    engine::Layout* layout() const;
    // The document the layout belongs to; null once it is closed.
    std::shared_ptr<Document> document() const;
    void markModified() const;

    static void addExtension(Extension extension);

private:
    LayoutObject(std::weak_ptr<DrawingContent> content, QString key);
    void registerMembers();
    engine::Layout& checked() const;

    std::weak_ptr<DrawingContent> content_;
    QString key_;
};

struct LayoutExtension {
    explicit LayoutExtension(LayoutObject::Extension extension) { LayoutObject::addExtension(std::move(extension)); }
};

} // namespace cadhost::server
