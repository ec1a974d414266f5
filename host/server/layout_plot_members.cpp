#include "server/layout_plot_members.h"

#include "render/device_plot.h"
#include "server/layout_object.h"
#include "server/plot_environment.h"

#include <QRegularExpression>

namespace cadhost::server {

namespace {

using engine::PlotSettings;

HostError refused(const QString& why)
{
    return HostError(ErrRefused, why);
}

const plotcfg::PlotDevice& deviceOf(const PlotSettings& settings)
{
    plotcfg::DeviceRegistry& devices = PlotEnvironment::instance().devices();
    if (const plotcfg::PlotDevice* device = devices.find(settings.configName))
        return *device;
    return *devices.find(plotcfg::DeviceRegistry::noneName());
}

void applyMedia(PlotSettings& settings, const plotcfg::PlotDevice& device, const plotcfg::Media& media)
{
    const QSizeF size = media.sizeMm(device.dpi);
    const QMarginsF margins = media.marginsMm(device.dpi);
    settings.canonicalMediaName = media.canonicalName;
    settings.paperWidth = size.width();
    settings.paperHeight = size.height();
    settings.marginLeft = margins.left();
    settings.marginTop = margins.top();
    settings.marginRight = margins.right();
    settings.marginBottom = margins.bottom();
}

void setFlag(PlotSettings& settings, std::uint16_t flag, bool on)
{
    settings.flags = on ? (settings.flags | flag) : (settings.flags & ~flag);
}

qint64 inRange(const QVariant& value, qint64 low, qint64 high, const QString& what)
{
    const qint64 n = toInteger(value);
    if (n < low || n > high)
        throw refused(QStringLiteral("%1 must be between %2 and %3, not %4").arg(what).arg(low).arg(high).arg(n));
    return n;
}

// Every layout object the host serves gets the members.
const LayoutExtension plotSettings([](LayoutObject& object) {
    addLayoutPlotMembers(object, [&object] { return object.layout(); }, [&object] { object.markModified(); });
});

} // namespace

void addLayoutPlotMembers(AutomationObject& object, std::function<engine::Layout*()> layout,
                          std::function<void()> modified)
{
    auto settings = [layout]() -> PlotSettings& {
        engine::Layout* l = layout();
        if (!l)
            throw HostError(ErrDeleted, QStringLiteral("The Layout object has been deleted"));
        return l->plot;
    };
    // A setter that changes the settings and counts the change.
    auto change = [settings, modified](auto apply) {
        return [settings, modified, apply](const QVariant& value) {
            apply(settings(), value);
            modified();
        };
    };

    object.method(QStringLiteral("RefreshPlotDeviceInfo"), 0, 0, [](const Args&) {
        PlotEnvironment::instance().refresh();
        return QVariant();
    });
    object.method(QStringLiteral("GetPlotDeviceNames"), 0, 0, [](const Args&) {
        return QVariant(PlotEnvironment::instance().devices().deviceNames());
    });
    object.method(QStringLiteral("GetCanonicalMediaNames"), 0, 0, [settings](const Args&) {
        QStringList names;
        for (const plotcfg::Media& m : deviceOf(settings()).media)
            names << m.canonicalName;
        return QVariant(names);
    });
    object.method(QStringLiteral("GetPlotStyleTableNames"), 0, 0, [](const Args&) {
        return QVariant(PlotEnvironment::instance().styleTableNames());
    });
    object.method(QStringLiteral("GetLocaleMediaName"), 1, 1, [settings](const Args& args) {
        const QString name = args.string(0);
        const plotcfg::PlotDevice& device = deviceOf(settings());
        const plotcfg::Media* media = device.findMedia(name);
        if (!media)
            throw refused(QStringLiteral("%1 is not a paper of the plot device %2").arg(name, device.name));
        return QVariant(media->localeName);
    });

    object.writable(
        QStringLiteral("ConfigName"), [settings] { return QVariant(settings().configName); },
        change([](PlotSettings& s, const QVariant& value) {
            const QString name = toString(value);
            const plotcfg::PlotDevice* device = PlotEnvironment::instance().devices().find(name);
            if (!device)
                throw refused(QStringLiteral("%1 is not a plot device of this host").arg(name));
            s.configName = device->name;
            if (const plotcfg::Media* same = device->findMedia(s.canonicalMediaName))
                applyMedia(s, *device, *same);
            else if (const plotcfg::Media* fallback = device->findMedia(device->defaultMedia))
                applyMedia(s, *device, *fallback);
        }));
    object.writable(
        QStringLiteral("CanonicalMediaName"), [settings] { return QVariant(settings().canonicalMediaName); },
        change([](PlotSettings& s, const QVariant& value) {
            const QString name = toString(value);
            const plotcfg::PlotDevice& device = deviceOf(s);
            const plotcfg::Media* media = device.findMedia(name);
            if (!media)
                throw refused(QStringLiteral("%1 is not a paper of the plot device %2").arg(name, device.name));
            applyMedia(s, device, *media);
        }));
    object.writable(
        QStringLiteral("PaperUnits"), [settings] { return QVariant(int(settings().paperUnits)); },
        change([](PlotSettings& s, const QVariant& value) {
            s.paperUnits = PlotSettings::PaperUnits(inRange(value, 0, 2, QStringLiteral("PaperUnits")));
        }));
    object.writable(
        QStringLiteral("PlotWithPlotStyles"),
        [settings] { return QVariant(bool(settings().flags & PlotSettings::PlotPlotStyles)); },
        change([](PlotSettings& s, const QVariant& value) {
            setFlag(s, PlotSettings::PlotPlotStyles, toBoolean(value));
        }));
    object.writable(
        QStringLiteral("StyleSheet"), [settings] { return QVariant(settings().styleSheet); },
        change([](PlotSettings& s, const QVariant& value) {
            const QString name = toString(value).trimmed();
            if (name.isEmpty()) {
                s.styleSheet.clear();
                return;
            }
            const QStringList known = PlotEnvironment::instance().styleTableNames();
            const qsizetype at = known.indexOf(QRegularExpression(
                QRegularExpression::anchoredPattern(QRegularExpression::escape(name)),
                QRegularExpression::CaseInsensitiveOption));
            if (at < 0)
                throw refused(QStringLiteral("%1 is not a plot style table of this host").arg(name));
            s.styleSheet = known[at];
        }));
    object.writable(
        QStringLiteral("PlotType"), [settings] { return QVariant(int(settings().plotType)); },
        change([](PlotSettings& s, const QVariant& value) {
            s.plotType = PlotSettings::PlotType(inRange(value, 0, 5, QStringLiteral("PlotType")));
        }));
    object.writable(
        QStringLiteral("StandardScale"), [settings] { return QVariant(int(settings().standardScaleType)); },
        change([](PlotSettings& s, const QVariant& value) {
            s.standardScaleType = std::int16_t(inRange(value, 0, 32, QStringLiteral("StandardScale")));
            if (const auto factor = render::standardScaleFactor(s.standardScaleType))
                s.standardScale = *factor;
        }));
    object.writable(
        QStringLiteral("UseStandardScale"),
        [settings] { return QVariant(settings().useStandardScale()); },
        change([](PlotSettings& s, const QVariant& value) {
            setFlag(s, PlotSettings::UseStandardScale, toBoolean(value));
        }));
    object.writable(
        QStringLiteral("PlotRotation"), [settings] { return QVariant(int(settings().rotation)); },
        change([](PlotSettings& s, const QVariant& value) {
            s.rotation = std::int16_t(inRange(value, 0, 3, QStringLiteral("PlotRotation")));
        }));
    object.writable(
        QStringLiteral("CenterPlot"), [settings] { return QVariant(settings().centered()); },
        change([](PlotSettings& s, const QVariant& value) {
            setFlag(s, PlotSettings::Centered, toBoolean(value));
        }));
}

} // namespace cadhost::server
