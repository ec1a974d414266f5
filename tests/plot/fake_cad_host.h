#pragma once
// A scripted CAD host with documents, layouts, plot objects and external
// references, built on the recording fake objects. Every access lands in the
// shared call log under the object's name: "app", "docs", a document by its
// file name ("A.dwg"), its parts as "A.dwg.Layouts", "A.dwg.Plot",
// "A.dwg.Blocks", a layout as "A.dwg/Layout1", a block as "A.dwg:grid".

#include "support/scripted_automation.h"

#include <QHash>
#include <QList>

#include <functional>
#include <memory>

namespace tessaro::testing {

// Once its host has died, every member fails as a vanished server does.
class HostObject : public ScriptedObject {
public:
    HostObject(QString name, std::shared_ptr<CallLog> log, std::shared_ptr<bool> dead);
    Result get(const QString& member) override;
    Result put(const QString& member, const QVariant& value) override;
    Result call(const QString& member, const QVariantList& args = {}) override;

private:
    Result gone(const QString& entry);
    std::shared_ptr<CallLog> log_;
    std::shared_ptr<bool> dead_;
};
using HostRef = std::shared_ptr<HostObject>;

inline const QString kServerGone = QStringLiteral("The remote server does not exist or is not available");

struct XrefSpec {
    QString name;
    QString savedPath;
    bool resolved = false;
};

// What a drawing file holds, as far as the jobs look.
struct DrawingSpec {
    QStringList layouts{QStringLiteral("Model")};
    QList<XrefSpec> xrefs;
    QString styleSheet = QStringLiteral("acad.ctb");
    int dbmod = 0;
    int backgroundPlot = 0;
};

struct FakeDocument {
    QString name;
    HostRef doc, layoutCollection, paperSpace, plot, blockCollection;
    QList<HostRef> layouts;
    HostRef activeLayout;
    QList<HostRef> blocks;
    QHash<QString, QVariant> variables;
};

class FakeCadHost {
public:
    explicit FakeCadHost(std::shared_ptr<CallLog> log);
    FakeCadHost(const FakeCadHost&) = delete;
    FakeCadHost& operator=(const FakeCadHost&) = delete;

    std::shared_ptr<CallLog> log;
    std::shared_ptr<bool> dead = std::make_shared<bool>(false);
    HostRef app;
    HostRef documents;

    // Contents of drawings by full path; an unknown path opens with the defaults.
    QHash<QString, DrawingSpec> drawings;
    QList<std::shared_ptr<FakeDocument>> open;
    std::shared_ptr<FakeDocument> active;

    QStringList mediaNames{QStringLiteral("ISO_full_bleed_A4_(297.00_x_210.00_MM)"),
                           QStringLiteral("ISO_full_bleed_A3_(420.00_x_297.00_MM)")};
    // What PlotToFile answers, per call in order; true once the list runs out.
    QList<Result> plotToFileAnswers;
    // Paths the host refuses to open.
    QStringList refusedPaths;
    // Error the next saves fail with; none when empty.
    QString saveError;
    // Decides whether a reference re-pointed at a path loads on Reload.
    std::function<bool(const QString&)> fileExists;
    // Runs after the host's Open made a document.
    std::function<void(FakeDocument&)> onOpen;
    // Runs whenever a plot starts, with the document's name.
    std::function<void(const QString&)> onPlot;
    // Files plotted to, in order.
    QStringList plotFiles;

    // Opens a document as the host's Open does (also for setting up a test).
    std::shared_ptr<FakeDocument> openDocument(const QString& path);
    std::shared_ptr<FakeDocument> document(const QString& name) const;
    void die() { *dead = true; }

private:
    HostRef make(const QString& name);
    void close(const std::shared_ptr<FakeDocument>& document);
};

} // namespace tessaro::testing
