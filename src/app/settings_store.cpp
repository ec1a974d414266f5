#include "app/settings_store.h"

#include <QSettings>

#include <cmath>

namespace tessaro {

const QString SettingsStore::kMainLeft = QStringLiteral("MainLeft");
const QString SettingsStore::kMainTop = QStringLiteral("MainTop");
const QString SettingsStore::kCadPaper = QStringLiteral("CadPaper");
const QString SettingsStore::kCadPrinter = QStringLiteral("CadPrinter");
const QString SettingsStore::kCadCTB = QStringLiteral("CadCTB");

namespace {
const QString kGroup = QStringLiteral("Settings");
const QString kName = QStringLiteral("Tessaro");
} // namespace

SettingsStore::SettingsStore() : settings_(std::make_unique<QSettings>(kName, kName))
{
    settings_->beginGroup(kGroup);
}

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
    settings_->beginGroup(kGroup);
}

SettingsStore::~SettingsStore() = default;

float SettingsStore::readPosition(const QString& key) const
{
    bool ok = false;
    const float value = settings_->value(key).toString().trimmed().toFloat(&ok);
    return ok && std::isfinite(value) ? value : kDefaultPosition;
}

QString SettingsStore::readPlotChoice(const QString& key) const
{
    return settings_->value(key, QStringLiteral("0")).toString();
}

StoredSettings SettingsStore::load() const
{
    StoredSettings s;
    s.mainLeft = readPosition(kMainLeft);
    s.mainTop = readPosition(kMainTop);
    s.cadPaper = readPlotChoice(kCadPaper);
    s.cadPrinter = readPlotChoice(kCadPrinter);
    s.cadCTB = readPlotChoice(kCadCTB);
    return s;
}

void SettingsStore::writePosition(const QString& key, float twips)
{
    settings_->setValue(key, QString::number(double(twips), 'g', 7));
}

void SettingsStore::writePlotChoice(const QString& key, const QString& value)
{
    if (!value.isEmpty())
        settings_->setValue(key, value);
}

void SettingsStore::flush()
{
    settings_->sync();
}

} // namespace tessaro
