#pragma once
// The Layouts collection of a document: model space first, then the
// paper-space layouts in tab order.

#include "server/automation_object.h"

#include <memory>

namespace cadhost::server {

class DrawingContent;

class LayoutsObject : public AutomationObject {
public:
    explicit LayoutsObject(std::weak_ptr<DrawingContent> content);
    QString typeName() const override { return QStringLiteral("Layouts"); }
    bool alive() const override;

private:
    QList<ObjectPtr> items() const;
    std::shared_ptr<DrawingContent> content() const;

    std::weak_ptr<DrawingContent> content_;
};

} // namespace cadhost::server
