#include "plot/drawing_documents.h"

#include <QFileInfo>

namespace tessaro::plot {

using automation::ObjectRef;
using automation::Result;

namespace {

const QVariant kDiscardChanges = false;

} // namespace

bool documentBelongsTo(const QString& documentName, const QString& path)
{
    return !documentName.isEmpty() && path.contains(documentName);
}

bool drawingFileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

DrawingDocuments::DrawingDocuments(JobContext& context, xref::XrefRepair& repair)
    : context_(context), repair_(repair)
{
}

bool DrawingDocuments::OpenDrawing(const QString& path, bool readOnly)
{
    context_.connection.EnsureAutoCADResetting();
    ObjectRef app = context_.connection.application();
    ObjectRef documents = automation::get(app, QStringLiteral("Documents")).object();

    if (automation::get(documents, QStringLiteral("Count")).integer() >= 1) {
        ObjectRef active = automation::get(app, QStringLiteral("ActiveDocument")).object();
        Result dbmod = automation::call(active, QStringLiteral("GetVariable"), {QStringLiteral("DBMOD")});
        if (dbmod.ok() && dbmod.value().toInt() > 0)
            automation::call(active, QStringLiteral("Close"), {kDiscardChanges});
    }

    if (!drawingFileExists(path))
        return false;

    bool closedOwnDocument = false;
    if (automation::get(documents, QStringLiteral("Count")).integer() != 0) {
        ObjectRef active = automation::get(app, QStringLiteral("ActiveDocument")).object();
        Result name = automation::get(active, QStringLiteral("Name"));
        if (name.ok() && documentBelongsTo(name.string(), path)) {
            automation::call(active, QStringLiteral("Close"), {kDiscardChanges});
            closedOwnDocument = true;
        }
    }

    if (stopAfterPendingInput(context_.input, context_.stop))
        return closedOwnDocument;

    return automation::call(documents, QStringLiteral("Open"), {path, readOnly}).ok();
}

bool DrawingDocuments::ActivateDrawing(const QString& path, bool activate)
{
    context_.connection.EnsureAutoCADResetting();
    ObjectRef app = context_.connection.application();
    ObjectRef documents = automation::get(app, QStringLiteral("Documents")).object();
    Result all = automation::call(documents, QStringLiteral("Items"));
    if (!all.ok())
        return false;

    ObjectRef found;
    for (const ObjectRef& document : all.objects()) {
        Result name = automation::get(document, QStringLiteral("Name"));
        if (!name.ok())
            return false;
        if (documentBelongsTo(name.string(), path)) {
            found = document;
            break;
        }
    }
    if (!found)
        return false;

    if (stopAfterPendingInput(context_.input, context_.stop))
        return false;

    repair_.ReloadExternalReferences();
    if (!automation::call(app, QStringLiteral("ZoomExtents")).ok())
        return false;
    if (!automation::call(found, QStringLiteral("Regen"), {QVariant::fromValue<qint32>(1)}).ok())
        return false;
    if (!automation::call(found, QStringLiteral("Regen"), {QVariant::fromValue<qint32>(0)}).ok())
        return false;
    if (activate && !automation::call(found, QStringLiteral("Activate")).ok())
        return false;
    return true;
}

void DrawingDocuments::CloseActiveDrawing()
{
    if (!context_.connection.IsAutoCADAlive())
        return;
    if (stopAfterPendingInput(context_.input, context_.stop))
        return;
    ObjectRef app = context_.connection.application();
    ObjectRef documents = automation::get(app, QStringLiteral("Documents")).object();
    if (automation::get(documents, QStringLiteral("Count")).integer() != 0)
        automation::call(automation::get(app, QStringLiteral("ActiveDocument")).object(), QStringLiteral("Close"),
                         {kDiscardChanges});
}

} // namespace tessaro::plot
