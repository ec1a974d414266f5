#include "server/document.h"

#include "drawing_io.h"
#include "server/documents.h"

#include <QFileInfo>

#include <limits>

namespace cadhost::server {

void Document::addExtension(Extension extension)
{
    MemberExtensions<Document>::add(std::move(extension));
}

std::shared_ptr<Document> Document::create(std::shared_ptr<engine::Drawing> drawing, const QString& name,
                                           const QString& fullPath, bool readOnly,
                                           std::shared_ptr<SystemVariables> variables, std::weak_ptr<Documents> owner)
{
    std::shared_ptr<Document> document(
        new Document(std::move(drawing), name, fullPath, readOnly, std::move(variables), std::move(owner)));
    MemberExtensions<Document>::applyTo(*document);
    return document;
}

Document::Document(std::shared_ptr<engine::Drawing> drawing, const QString& name, const QString& fullPath,
                   bool readOnly, std::shared_ptr<SystemVariables> variables, std::weak_ptr<Documents> owner)
    : drawing_(std::move(drawing)), name_(name), fullPath_(fullPath), readOnly_(readOnly),
      variables_(std::move(variables)), owner_(std::move(owner))
{
    registerMembers();
}

void Document::registerMembers()
{
    readable(QStringLiteral("Name"), [this] { return name_; });
    readable(QStringLiteral("Path"), [this] { return folder(); });
    readable(QStringLiteral("FullName"), [this] { return fullPath_; });
    readable(QStringLiteral("ReadOnly"), [this] { return readOnly_; });
    method(QStringLiteral("GetVariable"), 1, 1, [this](const Args& args) { return variable(args.string(0)); });
    method(QStringLiteral("SetVariable"), 2, 2, [this](const Args& args) {
        setVariable(args.string(0), args.raw(1));
        return QVariant();
    });
    method(QStringLiteral("Close"), 0, 1, [this](const Args& args) {
        if (args.has(0)) {
            close(args.boolean(0));
        } else if (changes_ > 0) {
            throw HostError(ErrRefused, QStringLiteral("%1 has unsaved changes: close it with true to save them "
                                                       "or with false to discard them")
                                            .arg(name_));
        } else {
            close(false);
        }
        return QVariant();
    });
    method(QStringLiteral("Save"), 0, 0, [this](const Args&) {
        save();
        return QVariant();
    });
    method(QStringLiteral("Activate"), 0, 0, [this](const Args&) {
        owner()->activate(*this);
        return QVariant();
    });
    // Without a view there is nothing to redraw; the argument is still checked.
    method(QStringLiteral("Regen"), 1, 1, [](const Args& args) {
        const qint64 which = args.integer(0);
        if (which != 0 && which != 1)
            throw HostError(ErrInvalidCall,
                            QStringLiteral("Regen takes 0 (active viewport) or 1 (all viewports), not %1").arg(which));
        return QVariant();
    });
}

QString Document::folder() const
{
    return fullPath_.isEmpty() ? QString() : QFileInfo(fullPath_).absolutePath();
}

std::shared_ptr<Documents> Document::owner() const
{
    std::shared_ptr<Documents> documents = owner_.lock();
    if (!documents)
        throw HostError(ErrDeleted, QStringLiteral("The Document object has been deleted"));
    return documents;
}

QVariant Document::variable(const QString& name) const
{
    if (name.compare(QStringLiteral("DBMOD"), Qt::CaseInsensitive) == 0)
        return int(std::min<qint64>(changes_, std::numeric_limits<int>::max()));
    return int(variables_->value(name));
}

void Document::setVariable(const QString& name, const QVariant& value)
{
    if (name.compare(QStringLiteral("DBMOD"), Qt::CaseInsensitive) == 0)
        throw HostError(ErrRefused, QStringLiteral("DBMOD is read-only"));
    variables_->setValue(name, value);
}

void Document::save()
{
    if (readOnly_)
        throw HostError(ErrFileSave, QStringLiteral("%1 is open read-only and cannot be saved").arg(name_));
    if (fullPath_.isEmpty())
        throw HostError(ErrFileSave, QStringLiteral("%1 has never been saved and has no file to save to").arg(name_));
    const QString error = engine::saveDrawing(*drawing_, fullPath_);
    if (!error.isEmpty())
        throw HostError(ErrFileSave, error);
    changes_ = 0;
}

void Document::close(bool saveChanges)
{
    if (saveChanges && changes_ > 0)
        save();
    owner()->remove(*this);
}

} // namespace cadhost::server
