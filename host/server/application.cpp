#include "server/application.h"

#include <QCoreApplication>

namespace cadhost::server {

std::shared_ptr<Application> Application::create(std::function<void()> quit)
{
    return std::shared_ptr<Application>(new Application(std::move(quit)));
}

Application::Application(std::function<void()> quit)
    : quit_(std::move(quit)), variables_(std::make_shared<SystemVariables>()),
      documents_(Documents::create(variables_))
{
    registerMembers();
}

void Application::registerMembers()
{
    readable(QStringLiteral("Application"), [this] { return objectValue(shared_from_this()); });
    readable(QStringLiteral("Name"), [] { return QStringLiteral("Tessaro CAD Host"); });
    readable(QStringLiteral("Version"), [] { return QCoreApplication::applicationVersion(); });
    // The host has no window; the flag is kept so that clients read back what
    // they set.
    writable(
        QStringLiteral("Visible"), [this] { return visible_; }, [this](const QVariant& v) { visible_ = toBoolean(v); });
    readable(QStringLiteral("Documents"), [this] { return objectValue(documents_); });
    readable(QStringLiteral("ActiveDocument"), [this] { return objectValue(activeDocument()); });
    method(QStringLiteral("Quit"), 0, 0, [this](const Args&) {
        if (quit_)
            quit_();
        return QVariant();
    });
    // Without a view there is nothing to zoom.
    method(QStringLiteral("ZoomExtents"), 0, 0, [](const Args&) { return QVariant(); });
    method(QStringLiteral("GetInterfaceObject"), 1, 1, [](const Args& args) -> QVariant {
        throw HostError(ErrNoAddOn, QStringLiteral("No add-on program '%1' is installed in this host").arg(args.string(0)));
    });
}

ObjectPtr Application::activeDocument() const
{
    std::shared_ptr<Document> active = documents_->active();
    if (!active)
        throw HostError(ErrNotFound, QStringLiteral("No document is open, so there is no active document"));
    return active;
}

} // namespace cadhost::server
