#pragma once
// The host's application object, served at /Application: the root from which
// a client reaches the open documents and the application-wide settings.

#include "server/documents.h"

#include <functional>

namespace cadhost::server {

class Application : public AutomationObject {
public:
    // quit is called when a client asks the host to end; it must only schedule
    // the end, so that the request is still answered.
    static std::shared_ptr<Application> create(std::function<void()> quit);

    QString typeName() const override { return QStringLiteral("Application"); }

    const std::shared_ptr<Documents>& documents() const { return documents_; }
    const std::shared_ptr<SystemVariables>& variables() const { return variables_; }
    bool visible() const { return visible_; }

private:
    explicit Application(std::function<void()> quit);
    void registerMembers();
    ObjectPtr activeDocument() const;

    std::function<void()> quit_;
    std::shared_ptr<SystemVariables> variables_;
    std::shared_ptr<Documents> documents_;
    bool visible_ = false;
};

} // namespace cadhost::server
