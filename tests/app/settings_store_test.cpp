#include "app/settings_store.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro::testing {
namespace {

struct SettingsFile {
    QTemporaryDir dir;
    QString path = dir.filePath("Tessaro.conf");
    void write(const QString& key, const QVariant& value)
    {
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue("Settings/" + key, value);
    }
    QVariant read(const QString& key) const { return QSettings(path, QSettings::IniFormat).value("Settings/" + key); }
    QStringList keys() const { return QSettings(path, QSettings::IniFormat).allKeys(); }
};

TEST(SettingsStore, FirstRunGivesTheDefaults)
{
    SettingsFile file;
    StoredSettings s = SettingsStore(file.path).load();
    EXPECT_EQ(s.mainLeft, 1000.0f);
    EXPECT_EQ(s.mainTop, 1000.0f);
    EXPECT_EQ(s.cadPaper, "0");
    EXPECT_EQ(s.cadPrinter, "0");
    EXPECT_EQ(s.cadCTB, "0");
}

TEST(SettingsStore, StoredPositionThatIsNotANumberFallsBackToTheDefault)
{
    struct Case {
        QString stored;
        float expected;
    };
    const Case cases[] = {
        {"2400", 2400.0f}, {"1234.5", 1234.5f}, {"-300", -300.0f}, {" 720 ", 720.0f},
        {"", 1000.0f},     {"abc", 1000.0f},    {"12px", 1000.0f}, {"inf", 1000.0f},
        {"nan", 1000.0f},  {"1e60", 1000.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored.toStdString());
        SettingsFile file;
        file.write("MainLeft", k.stored);
        EXPECT_EQ(SettingsStore(file.path).readPosition(SettingsStore::kMainLeft), k.expected);
    }
}

TEST(SettingsStore, WritesPositionsAsDecimalTextAndSkipsEmptyPlotChoices)
{
    SettingsFile file;
    file.write("CadPaper", "A3");
    {
        SettingsStore store(file.path);
        store.writePosition(SettingsStore::kMainLeft, 1500.5f);
        store.writePosition(SettingsStore::kMainTop, 12345.67f);
        store.writePlotChoice(SettingsStore::kCadPaper, "");
        store.writePlotChoice(SettingsStore::kCadPrinter, "DWG To PDF.pc3");
        store.flush();
    }
    EXPECT_EQ(file.read("MainLeft").toString(), "1500.5");
    EXPECT_EQ(file.read("MainTop").toString(), "12345.67");
    EXPECT_EQ(file.read("CadPaper").toString(), "A3");
    EXPECT_EQ(file.read("CadPrinter").toString(), "DWG To PDF.pc3");
    EXPECT_FALSE(file.keys().contains("Settings/CadCTB"));

    StoredSettings s = SettingsStore(file.path).load();
    EXPECT_EQ(s.mainLeft, 1500.5f);
    EXPECT_EQ(s.mainTop, 12345.67f);
}

} // namespace
} // namespace tessaro::testing
