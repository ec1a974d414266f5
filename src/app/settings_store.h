#pragma once
// The per-user settings that persist between runs: the main window's position
// (in twips) and the three plot choices, under organisation and application
// "Tessaro", group "Settings".

#include <QString>

#include <memory>

class QSettings;

namespace tessaro {

struct StoredSettings {
    float mainLeft = 1000.0f;
    float mainTop = 1000.0f;
    QString cadPaper = QStringLiteral("0");
    QString cadPrinter = QStringLiteral("0");
    QString cadCTB = QStringLiteral("0");
};

class SettingsStore {
public:
    // The user's own store; tests pass a file of their own instead.
    SettingsStore();
    explicit SettingsStore(const QString& iniFile);
    ~SettingsStore();

    // Absent keys give the defaults; a stored position that is not a number
    // gives the default position as well.
    float readPosition(const QString& key) const;
    QString readPlotChoice(const QString& key) const;
    StoredSettings load() const;

    // Positions are written as the decimal text of the single-precision value.
    void writePosition(const QString& key, float twips);
    // An empty choice is not written, so the value of an earlier run stays.
    void writePlotChoice(const QString& key, const QString& value);
    void flush();

    static constexpr float kDefaultPosition = 1000.0f;
    static const QString kMainLeft;
    static const QString kMainTop;
    static const QString kCadPaper;
    static const QString kCadPrinter;
    static const QString kCadCTB;

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace tessaro
