#pragma once
// A document's Plot object: plots the document's active layout with the
// layout's plot settings, to a file or to the layout's device.

#include "server/document.h"

namespace cadhost::server {

class PlotObject : public AutomationObject {
public:
    static std::shared_ptr<PlotObject> create(const std::shared_ptr<Document>& document);

    QString typeName() const override { return QStringLiteral("Plot"); }
    bool alive() const override;

    // Full paths of the drawings open in the host.
    static QStringList openDrawingPaths();

private:
    explicit PlotObject(const std::shared_ptr<Document>& document);
    void registerMembers();
    // Plots the active layout; file is the requested plot file (empty: the
    // device's own output). Returns false on a failure in quiet error mode.
    bool plot(const QString& file, const QString& deviceName, bool toFile);

    std::weak_ptr<Document> document_;
    int copies_ = 1;
    bool quiet_ = false;
};

} // namespace cadhost::server
