#include "fake_cad_host.h"

#include <QFileInfo>

namespace tessaro::testing {

HostObject::HostObject(QString name, std::shared_ptr<CallLog> log, std::shared_ptr<bool> dead)
    : ScriptedObject(std::move(name), log), log_(std::move(log)), dead_(std::move(dead))
{
}

Result HostObject::gone(const QString& entry)
{
    log_->add(entry);
    return Result::fromError(automation::ErrServerGone, kServerGone);
}

Result HostObject::get(const QString& member)
{
    return *dead_ ? gone(name() + QStringLiteral(".Get ") + member) : ScriptedObject::get(member);
}

Result HostObject::put(const QString& member, const QVariant& value)
{
    return *dead_ ? gone(name() + QStringLiteral(".Put ") + member) : ScriptedObject::put(member, value);
}

Result HostObject::call(const QString& member, const QVariantList& args)
{
    return *dead_ ? gone(name() + QStringLiteral(".Call ") + member) : ScriptedObject::call(member, args);
}

namespace {

Result ok()
{
    return Result::fromValue({});
}

QList<ObjectRef> refs(const QList<HostRef>& objects)
{
    QList<ObjectRef> out;
    for (const HostRef& o : objects)
        out.push_back(o);
    return out;
}

// Item by 0-based index or by name, as host collections answer.
Result itemOf(const QList<HostRef>& objects, const QVariantList& args)
{
    if (args.isEmpty())
        return Result::fromError(450, QStringLiteral("Wrong number of arguments"));
    const QVariant& key = args.front();
    if (key.typeId() == QMetaType::QString) {
        for (const HostRef& o : objects)
            if (o->stored(QStringLiteral("Name")).toString() == key.toString())
                return Result::fromValue(objectValue(o));
        return Result::fromError(-2145386476, QStringLiteral("Key not found"));
    }
    const int index = key.toInt();
    if (index < 0 || index >= objects.size())
        return Result::fromError(-2145386476, QStringLiteral("Key not found"));
    return Result::fromValue(objectValue(objects.at(index)));
}

} // namespace

FakeCadHost::FakeCadHost(std::shared_ptr<CallLog> l) : log(std::move(l))
{
    fileExists = [](const QString& path) { return QFileInfo(path).isFile(); };
    app = make(QStringLiteral("app"));
    documents = make(QStringLiteral("docs"));
    app->property(QStringLiteral("Application"), objectValue(app));
    app->property(QStringLiteral("Documents"), objectValue(documents));
    app->property(QStringLiteral("Visible"), false);
    app->getter(QStringLiteral("ActiveDocument"), [this] {
        if (!active)
            return Result::fromError(-2145320900, QStringLiteral("No document is open"));
        return Result::fromValue(objectValue(active->doc));
    });
    app->method(QStringLiteral("ZoomExtents"), [](const QVariantList&) { return ok(); });
    app->method(QStringLiteral("Quit"), [](const QVariantList&) { return ok(); });

    documents->getter(QStringLiteral("Count"), [this] { return Result::fromValue(int(open.size())); });
    documents->method(QStringLiteral("Items"), [this](const QVariantList&) {
        QList<ObjectRef> out;
        for (const auto& d : open)
            out.push_back(d->doc);
        return Result::fromValue(objectList(out));
    });
    documents->method(QStringLiteral("Open"), [this](const QVariantList& args) {
        const QString path = args.value(0).toString();
        if (refusedPaths.contains(path) || !QFileInfo(path).isFile())
            return Result::fromError(-2145386390, QStringLiteral("Cannot open the drawing"));
        auto opened = openDocument(path);
        if (onOpen)
            onOpen(*opened);
        return Result::fromValue(objectValue(opened->doc));
    });
    documents->method(QStringLiteral("Add"), [this](const QVariantList&) {
        return Result::fromValue(objectValue(openDocument(QStringLiteral("Drawing1.dwg"))->doc));
    });
}

HostRef FakeCadHost::make(const QString& name)
{
    return std::make_shared<HostObject>(name, log, dead);
}

std::shared_ptr<FakeDocument> FakeCadHost::document(const QString& name) const
{
    for (const auto& d : open)
        if (d->name == name)
            return d;
    return {};
}

void FakeCadHost::close(const std::shared_ptr<FakeDocument>& d)
{
    open.removeAll(d);
    if (active == d)
        active = open.isEmpty() ? nullptr : open.back();
}

std::shared_ptr<FakeDocument> FakeCadHost::openDocument(const QString& path)
{
    const DrawingSpec spec = drawings.value(path);
    auto d = std::make_shared<FakeDocument>();
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    d->name = path.mid(slash + 1);
    const QString n = d->name;
    std::weak_ptr<FakeDocument> weak = d;

    d->doc = make(n);
    d->doc->property(QStringLiteral("Name"), n);
    d->doc->property(QStringLiteral("Path"), slash > 0 ? path.left(slash) : QString());
    d->variables.insert(QStringLiteral("DBMOD"), spec.dbmod);
    d->variables.insert(QStringLiteral("BACKGROUNDPLOT"), spec.backgroundPlot);
    d->doc->method(QStringLiteral("GetVariable"), [weak](const QVariantList& args) {
        auto self = weak.lock();
        return Result::fromValue(self->variables.value(args.value(0).toString()));
    });
    d->doc->method(QStringLiteral("SetVariable"), [weak](const QVariantList& args) {
        weak.lock()->variables.insert(args.value(0).toString(), args.value(1));
        return ok();
    });
    d->doc->method(QStringLiteral("Close"), [this, weak](const QVariantList&) {
        close(weak.lock());
        return ok();
    });
    d->doc->method(QStringLiteral("Activate"), [this, weak](const QVariantList&) {
        active = weak.lock();
        return ok();
    });
    d->doc->method(QStringLiteral("Regen"), [](const QVariantList&) { return ok(); });
    d->doc->method(QStringLiteral("Save"), [this](const QVariantList&) {
        return saveError.isEmpty() ? ok() : Result::fromError(-2145386405, saveError);
    });

    // Layouts; the first paper-space layout is active, or the model when there is none.
    d->layoutCollection = make(n + QStringLiteral(".Layouts"));
    for (const QString& layoutName : spec.layouts) {
        HostRef layout = make(n + QLatin1Char('/') + layoutName);
        layout->property(QStringLiteral("Name"), layoutName);
        layout->property(QStringLiteral("StyleSheet"), spec.styleSheet);
        layout->method(QStringLiteral("RefreshPlotDeviceInfo"), [](const QVariantList&) { return ok(); });
        layout->method(QStringLiteral("GetCanonicalMediaNames"),
                       [this](const QVariantList&) { return Result::fromValue(mediaNames); });
        d->layouts.push_back(layout);
    }
    d->activeLayout = d->layouts.value(spec.layouts.size() > 1 ? 1 : 0);
    d->layoutCollection->getter(QStringLiteral("Count"),
                                [weak] { return Result::fromValue(int(weak.lock()->layouts.size())); });
    d->layoutCollection->method(QStringLiteral("Items"), [weak](const QVariantList&) {
        return Result::fromValue(objectList(refs(weak.lock()->layouts)));
    });
    d->layoutCollection->method(QStringLiteral("Item"),
                                [weak](const QVariantList& args) { return itemOf(weak.lock()->layouts, args); });
    d->doc->property(QStringLiteral("Layouts"), objectValue(d->layoutCollection));
    d->doc->getter(QStringLiteral("ActiveLayout"),
                   [weak] { return Result::fromValue(objectValue(weak.lock()->activeLayout)); });
    d->doc->setter(QStringLiteral("ActiveLayout"), [weak](const QVariant& value) {
        auto self = weak.lock();
        auto wanted = std::dynamic_pointer_cast<HostObject>(value.value<ObjectRef>());
        if (!self->layouts.contains(wanted))
            return Result::fromError(5, QStringLiteral("Invalid layout"));
        self->activeLayout = wanted;
        return ok();
    });
    d->paperSpace = make(n + QStringLiteral(".PaperSpace"));
    d->paperSpace->getter(QStringLiteral("Layout"),
                          [weak] { return Result::fromValue(objectValue(weak.lock()->activeLayout)); });
    d->doc->property(QStringLiteral("PaperSpace"), objectValue(d->paperSpace));

    d->plot = make(n + QStringLiteral(".Plot"));
    d->plot->method(QStringLiteral("PlotToFile"), [this, n](const QVariantList& args) {
        plotFiles.push_back(args.value(0).toString());
        if (onPlot)
            onPlot(n);
        return plotToFileAnswers.isEmpty() ? Result::fromValue(true) : plotToFileAnswers.takeFirst();
    });
    d->plot->method(QStringLiteral("PlotToDevice"), [this, n](const QVariantList&) {
        if (onPlot)
            onPlot(n);
        return ok();
    });
    d->doc->property(QStringLiteral("Plot"), objectValue(d->plot));

    // Blocks: the model space block first, then one block per reference.
    d->blockCollection = make(n + QStringLiteral(".Blocks"));
    HostRef modelBlock = make(n + QStringLiteral(":*Model_Space"));
    modelBlock->property(QStringLiteral("Name"), QStringLiteral("*Model_Space"));
    modelBlock->property(QStringLiteral("IsXRef"), false);
    d->blocks.push_back(modelBlock);
    for (const XrefSpec& xref : spec.xrefs) {
        HostRef block = make(n + QLatin1Char(':') + xref.name);
        block->property(QStringLiteral("Name"), xref.name);
        block->property(QStringLiteral("IsXRef"), true);
        block->property(QStringLiteral("Path"), xref.savedPath);
        auto resolved = std::make_shared<bool>(xref.resolved);
        HostRef modelSpace = make(n + QLatin1Char(':') + xref.name + QStringLiteral(".ModelSpace"));
        modelSpace->property(QStringLiteral("Count"), 3);
        HostRef database = make(n + QLatin1Char(':') + xref.name + QStringLiteral(".Database"));
        database->property(QStringLiteral("ModelSpace"), objectValue(modelSpace));
        block->getter(QStringLiteral("XRefDatabase"), [resolved, database] {
            return *resolved ? Result::fromValue(objectValue(database))
                             : Result::fromError(-2145386493, QStringLiteral("No database"));
        });
        std::weak_ptr<HostObject> weakBlock = block;
        block->method(QStringLiteral("Reload"), [this, resolved, weakBlock](const QVariantList&) {
            *resolved = fileExists(weakBlock.lock()->stored(QStringLiteral("Path")).toString());
            return ok();
        });
        block->method(QStringLiteral("Bind"), [](const QVariantList&) { return ok(); });
        d->blocks.push_back(block);
    }
    d->blockCollection->method(QStringLiteral("Items"), [weak](const QVariantList&) {
        return Result::fromValue(objectList(refs(weak.lock()->blocks)));
    });
    d->blockCollection->method(QStringLiteral("Item"),
                               [weak](const QVariantList& args) { return itemOf(weak.lock()->blocks, args); });
    d->doc->property(QStringLiteral("Blocks"), objectValue(d->blockCollection));

    open.push_back(d);
    active = d;
    return d;
}

} // namespace tessaro::testing
