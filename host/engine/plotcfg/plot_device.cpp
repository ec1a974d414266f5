#include "plotcfg/plot_device.h"

namespace cadhost::plotcfg {

namespace {

struct DriverName {
    DeviceDriver driver;
    const char* name;
    const char* suffix;
};

const DriverName kDrivers[] = {
    {DeviceDriver::Pdf, "pdf", ".pdf"},   {DeviceDriver::Png, "png", ".png"},
    {DeviceDriver::Jpg, "jpg", ".jpg"},   {DeviceDriver::Dwf, "dwf", ".dwf"},
    {DeviceDriver::Hpgl, "hpgl", ".plt"}, {DeviceDriver::Printer, "printer", ""},
    {DeviceDriver::None, "none", ""},
};

} // namespace

const Media* PlotDevice::findMedia(const QString& canonicalName) const
{
    for (const Media& m : media) {
        if (m.canonicalName.compare(canonicalName, Qt::CaseInsensitive) == 0)
            return &m;
    }
    return nullptr;
}

QString PlotDevice::fileSuffix() const
{
    for (const DriverName& d : kDrivers) {
        if (d.driver == driver)
            return QString::fromLatin1(d.suffix);
    }
    return {};
}

std::optional<DeviceDriver> driverFromName(const QString& name)
{
    for (const DriverName& d : kDrivers) {
        if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0)
            return d.driver;
    }
    return std::nullopt;
}

QString driverName(DeviceDriver driver)
{
    for (const DriverName& d : kDrivers) {
        if (d.driver == driver)
            return QString::fromLatin1(d.name);
    }
    return {};
}

} // namespace cadhost::plotcfg
