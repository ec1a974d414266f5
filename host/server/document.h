#pragma once
// One open drawing as the host serves it: its file, its read-only state, its
// count of unsaved changes (DBMOD) and the drawing database itself.
//
// Adding members. The document itself only knows its file and variables. The
// drawing's content (layouts, model and paper space, blocks) and plotting are
// added by their own code: a function registered with a DocumentExtension runs
// for every new document and registers members on it with readable, writable
// and method. Such members reach the database through drawing(), must call
// markModified() after every change they make to it, and may capture the
// document by reference (the member table lives inside the document). Objects
// they hand out should return false from alive() once isOpen() is false, and
// the same thing should always be handed out as the same object, so that it
// keeps its object path. Example, in the concern's own source file in this
// folder:
//
//     static const DocumentExtension layouts([](Document& document) {
//         document.readable("Layouts", [&document] { ... document.drawing() ... });
//     });

#include "model/drawing.h"
#include "server/automation_object.h"
#include "server/system_variables.h"

#include <functional>
#include <memory>

namespace cadhost::server {

class Documents;

class Document : public AutomationObject {
public:
    using Extension = MemberExtensions<Document>::Extension;

    // A document for a drawing; fullPath is empty for a new drawing, which is
    // then known by its name alone.
    static std::shared_ptr<Document> create(std::shared_ptr<engine::Drawing> drawing, const QString& name,
                                            const QString& fullPath, bool readOnly,
                                            std::shared_ptr<SystemVariables> variables,
                                            std::weak_ptr<Documents> owner);

    const std::shared_ptr<engine::Drawing>& drawing() const { return drawing_; }
    QString name() const { return name_; }
    // Folder without a trailing "/"; empty for a new drawing.
    QString folder() const;
    QString fullPath() const { return fullPath_; }
    bool readOnly() const { return readOnly_; }

    // Counts one change to the drawing; DBMOD reports the count since the
    // drawing was opened or last saved.
    void markModified() { ++changes_; }
    qint64 changes() const { return changes_; }

    bool isOpen() const { return open_; }
    bool alive() const override { return open_; }
    QString typeName() const override { return QStringLiteral("Document"); }

    // Writes the drawing to its own file.
    void save();
    // Closes the document, saving it first when saveChanges is true.
    void close(bool saveChanges);
    // Marks the document closed; done by the collection as it removes it.
    void markClosed() { open_ = false; }

    static void addExtension(Extension extension);

private:
    Document(std::shared_ptr<engine::Drawing> drawing, const QString& name, const QString& fullPath, bool readOnly,
             std::shared_ptr<SystemVariables> variables, std::weak_ptr<Documents> owner);
    void registerMembers();
    std::shared_ptr<Documents> owner() const;
    QVariant variable(const QString& name) const;
    void setVariable(const QString& name, const QVariant& value);

    std::shared_ptr<engine::Drawing> drawing_;
    QString name_;
    QString fullPath_;
    bool readOnly_;
    std::shared_ptr<SystemVariables> variables_;
    std::weak_ptr<Documents> owner_;
    qint64 changes_ = 0;
    bool open_ = true;
};

// Registers a document extension when constructed; meant for a
// namespace-scope object in the extending source file.
struct DocumentExtension {
    explicit DocumentExtension(Document::Extension extension) { Document::addExtension(std::move(extension)); }
};

} // namespace cadhost::server
