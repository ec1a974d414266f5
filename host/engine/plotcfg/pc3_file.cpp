#include "plotcfg/pc3_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace cadhost::plotcfg {

namespace {

const QLatin1String kFormatLine("cadhost-pc3 1");

std::optional<MediaUnit> unitFromText(const QString& text)
{
    if (text == QLatin1String("mm"))
        return MediaUnit::Millimeters;
    if (text == QLatin1String("in"))
        return MediaUnit::Inches;
    if (text == QLatin1String("px"))
        return MediaUnit::Pixels;
    return std::nullopt;
}

// "Stem;W;H;unit[;L;T;R;B]"
std::optional<Media> parseMedia(const QString& value)
{
    const QStringList parts = value.split(QLatin1Char(';'));
    if (parts.size() != 4 && parts.size() != 8)
        return std::nullopt;
    const QString stem = parts[0].trimmed();
    const auto unit = unitFromText(parts[3].trimmed());
    if (stem.isEmpty() || !unit)
        return std::nullopt;
    double numbers[6] = {0, 0, 0, 0, 0, 0};
    const int count = parts.size() == 8 ? 6 : 2;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        const int index = i < 2 ? i + 1 : i + 2;
        numbers[i] = parts[index].trimmed().toDouble(&ok);
        if (!ok || numbers[i] < 0)
            return std::nullopt;
    }
    if (numbers[0] <= 0 || numbers[1] <= 0)
        return std::nullopt;
    return makeMedia(stem, QSizeF(numbers[0], numbers[1]), *unit,
                     QMarginsF(numbers[2], numbers[3], numbers[4], numbers[5]));
}

} // namespace

Pc3ReadResult parsePc3(const QByteArray& content, const QString& fileName)
{
    Pc3ReadResult result;
    auto fail = [&](int line, const QString& why) {
        result.error = QStringLiteral("%1, line %2: %3").arg(fileName).arg(line).arg(why);
        return result;
    };

    PlotDevice device;
    device.name = QFileInfo(fileName).fileName();
    bool sawFormat = false;
    bool sawDriver = false;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        const int lineNo = i + 1;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            return fail(lineNo, QStringLiteral("expected key=value"));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (!sawFormat) {
            if (key != QLatin1String("format") || value != kFormatLine)
                return fail(lineNo, QStringLiteral("not a device configuration of this host (format=%1 expected)")
                                        .arg(kFormatLine));
            sawFormat = true;
            continue;
        }
        if (key == QLatin1String("driver")) {
            const auto driver = driverFromName(value);
            if (!driver || *driver == DeviceDriver::Printer || *driver == DeviceDriver::None)
                return fail(lineNo, QStringLiteral("unknown driver '%1'").arg(value));
            device.driver = *driver;
            sawDriver = true;
        } else if (key == QLatin1String("description")) {
            device.description = value;
        } else if (key == QLatin1String("dpi")) {
            bool ok = false;
            const double dpi = value.toDouble(&ok);
            if (!ok || dpi < 10 || dpi > 4800)
                return fail(lineNo, QStringLiteral("resolution must be between 10 and 4800 dpi"));
            device.dpi = dpi;
        } else if (key == QLatin1String("media-group")) {
            const QList<Media> group = mediaGroup(value);
            if (group.isEmpty())
                return fail(lineNo, QStringLiteral("unknown media group '%1'").arg(value));
            for (const Media& m : group) {
                if (!device.findMedia(m.canonicalName))
                    device.media.push_back(m);
            }
        } else if (key == QLatin1String("media")) {
            const auto media = parseMedia(value);
            if (!media)
                return fail(lineNo, QStringLiteral("paper must read Name;width;height;mm|in|px[;left;top;right;bottom]"));
            if (!device.findMedia(media->canonicalName))
                device.media.push_back(*media);
        } else if (key == QLatin1String("default-media")) {
            device.defaultMedia = value;
        } else {
            return fail(lineNo, QStringLiteral("unknown setting '%1'").arg(key));
        }
    }
    if (!sawFormat)
        return fail(1, QStringLiteral("empty device configuration"));
    if (!sawDriver)
        return fail(lines.size(), QStringLiteral("no driver given"));
    if (device.media.isEmpty())
        return fail(lines.size(), QStringLiteral("the device has no paper"));
    if (device.defaultMedia.isEmpty()) {
        device.defaultMedia = device.media.first().canonicalName;
    } else if (const Media* m = device.findMedia(device.defaultMedia)) {
        device.defaultMedia = m->canonicalName;
    } else {
        return fail(lines.size(), QStringLiteral("default paper '%1' is not among the device's papers")
                                      .arg(device.defaultMedia));
    }
    result.device = device;
    return result;
}

Pc3ReadResult readPc3(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Pc3ReadResult result;
        result.error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    // Configurations are a few kilobytes; anything far larger is not one.
    if (file.size() > 1024 * 1024) {
        Pc3ReadResult result;
        result.error = QStringLiteral("%1: too large for a device configuration").arg(path);
        return result;
    }
    Pc3ReadResult result = parsePc3(file.readAll(), QFileInfo(path).fileName());
    if (result.device)
        result.device->sourceFile = path;
    return result;
}

} // namespace cadhost::plotcfg
