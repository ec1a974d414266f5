#include "server/plot_object.h"

#include "render/device_plot.h"
#include "render/plot_target.h"
#include "render/plot_writers.h"
#include "server/plot_environment.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <vector>

namespace cadhost::server {

namespace {

// Every document the host has made, to keep plots off open drawings.
std::vector<std::weak_ptr<Document>>& knownDocuments()
{
    static std::vector<std::weak_ptr<Document>> documents;
    return documents;
}

const DocumentExtension plotMember([](Document& document) {
    auto self = std::static_pointer_cast<Document>(document.shared_from_this());
    auto& known = knownDocuments();
    std::erase_if(known, [](const std::weak_ptr<Document>& d) { return d.expired(); });
    known.push_back(self);
    const std::shared_ptr<PlotObject> plot = PlotObject::create(self);
    document.readable(QStringLiteral("Plot"), [plot] { return objectValue(plot); });
});

const engine::Layout* activeLayout(const engine::Drawing& drawing)
{
    if (const engine::Layout* l = drawing.findLayout(drawing.header.activeLayoutName))
        return l;
    for (const engine::Layout& l : drawing.layouts) {
        if (l.isModel())
            return &l;
    }
    return drawing.layouts.empty() ? nullptr : &drawing.layouts.front();
}

const plotcfg::PlotDevice* findDevice(const QString& name)
{
    plotcfg::DeviceRegistry& devices = PlotEnvironment::instance().devices();
    if (const plotcfg::PlotDevice* d = devices.find(name))
        return d;
    return devices.find(name + QStringLiteral(".pc3"));
}

} // namespace

std::shared_ptr<PlotObject> PlotObject::create(const std::shared_ptr<Document>& document)
{
    std::shared_ptr<PlotObject> plot(new PlotObject(document));
    plot->registerMembers();
    return plot;
}

PlotObject::PlotObject(const std::shared_ptr<Document>& document) : document_(document) {}

bool PlotObject::alive() const
{
    const std::shared_ptr<Document> document = document_.lock();
    return document && document->isOpen();
}

QStringList PlotObject::openDrawingPaths()
{
    QStringList paths;
    for (const std::weak_ptr<Document>& weak : knownDocuments()) {
        const std::shared_ptr<Document> d = weak.lock();
        if (d && d->isOpen() && !d->fullPath().isEmpty())
            paths << d->fullPath();
    }
    return paths;
}

void PlotObject::registerMembers()
{
    writable(
        QStringLiteral("NumberOfCopies"), [this] { return QVariant(copies_); },
        [this](const QVariant& value) {
            const qint64 n = toInteger(value);
            if (n < 1 || n > 9999)
                throw HostError(ErrRefused, QStringLiteral("NumberOfCopies must be between 1 and 9999, not %1").arg(n));
            copies_ = int(n);
        });
    writable(
        QStringLiteral("QuietErrorMode"), [this] { return QVariant(quiet_); },
        [this](const QVariant& value) { quiet_ = toBoolean(value); });
    method(QStringLiteral("PlotToFile"), 1, 2, [this](const Args& args) {
        return QVariant(plot(args.string(0), args.has(1) ? args.string(1) : QString(), true));
    });
    method(QStringLiteral("PlotToDevice"), 0, 1, [this](const Args& args) {
        return QVariant(plot(QString(), args.has(0) ? args.string(0) : QString(), false));
    });
}

bool PlotObject::plot(const QString& file, const QString& deviceName, bool toFile)
{
    const std::shared_ptr<Document> document = document_.lock();
    if (!document || !document->isOpen())
        throw HostError(ErrDeleted, QStringLiteral("The Plot object has been deleted"));
    const engine::Drawing& drawing = *document->drawing();
    const engine::Layout* layout = activeLayout(drawing);
    if (!layout)
        throw HostError(ErrPlot, QStringLiteral("The drawing %1 has no layout to plot").arg(document->name()));

    // Choices the caller got wrong are refused whatever the error mode.
    const QString chosen = deviceName.trimmed().isEmpty() ? layout->plot.configName : deviceName.trimmed();
    const plotcfg::PlotDevice* device = findDevice(chosen);
    if (!device)
        throw HostError(ErrRefused, QStringLiteral("%1 is not a plot device of this host").arg(chosen));
    if (device->driver == plotcfg::DeviceDriver::None)
        throw HostError(ErrRefused, QStringLiteral("No plot device is chosen for layout %1").arg(layout->name));
    if (toFile && !device->writesFile())
        throw HostError(ErrRefused, QStringLiteral("The plot device %1 does not write files").arg(device->name));

    QString target;
    if (device->writesFile()) {
        QString requested = file;
        if (!toFile) {
            // A file device plotting "to the device" writes beside the drawing.
            const QString base = document->name().isEmpty() ? QStringLiteral("Drawing") : QFileInfo(document->name()).completeBaseName();
            requested = QStringLiteral("%1-%2%3").arg(base, layout->name, device->fileSuffix());
        }
        const render::PlotTarget resolved =
            render::resolvePlotTarget(requested, document->folder(), openDrawingPaths());
        if (resolved.path.isEmpty())
            throw HostError(ErrRefused, resolved.error);
        target = resolved.path;
    }

    auto fail = [this](const QString& why) {
        if (quiet_) {
            qWarning("cadhost: plot failed: %s", qPrintable(why));
            return false;
        }
        throw HostError(ErrPlot, why);
    };
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return fail(QStringLiteral("The host was started without its graphics layer and cannot draw plots"));

    std::optional<plotcfg::PlotStyleTable> styles;
    if ((layout->plot.flags & engine::PlotSettings::PlotPlotStyles) && !layout->plot.styleSheet.isEmpty()) {
        QString error;
        styles = PlotEnvironment::instance().loadStyleTable(layout->plot.styleSheet, &error);
        if (!styles)
            return fail(error);
    }

    const render::RenderOptions options =
        render::renderOptionsFor(layout->plot, *device, styles ? &*styles : nullptr);
    const render::PlotPage page = render::renderLayout(drawing, *layout, options);
    const QString title = QStringLiteral("%1 - %2").arg(document->name(), layout->name);
    const QString error = device->writesFile() ? render::writePlotFile(page, *device, target, title)
                                               : render::printPage(page, device->name, copies_, title);
    if (!error.isEmpty())
        return fail(error);
    return true;
}

} // namespace cadhost::server
