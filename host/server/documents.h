#pragma once
// The collection of open drawings and which of them is active. Add makes a
// new empty drawing, Open reads one from a file; either becomes the active
// document. Closing the active document activates the one after it (or the
// last one).

#include "server/document.h"

#include <QList>

namespace cadhost::server {

class Documents : public AutomationObject {
public:
    static std::shared_ptr<Documents> create(std::shared_ptr<SystemVariables> variables);

    QString typeName() const override { return QStringLiteral("Documents"); }

    std::shared_ptr<Document> add();
    std::shared_ptr<Document> open(const QString& path, bool readOnly);
    // A 0-based index or a document name (any case) or full path.
    std::shared_ptr<Document> item(const Args& args) const;
    const QList<std::shared_ptr<Document>>& all() const { return documents_; }
    // Null when no drawing is open.
    std::shared_ptr<Document> active() const { return active_; }

    void activate(const Document& document);
    void remove(Document& document);

private:
    explicit Documents(std::shared_ptr<SystemVariables> variables);
    void registerMembers();
    std::shared_ptr<Document> adopt(std::shared_ptr<Document> document);
    std::weak_ptr<Documents> self();

    std::shared_ptr<SystemVariables> variables_;
    QList<std::shared_ptr<Document>> documents_;
    std::shared_ptr<Document> active_;
    int nextNewDrawing_ = 1;
};

} // namespace cadhost::server
