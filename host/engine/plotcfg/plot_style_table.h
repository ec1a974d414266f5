#pragma once
// Plot style tables: colour-dependent (.ctb, one pen per colour index 1..255)
// and named (.stb, styles that objects name). Both are stored as the common
// compressed container around a text of nested key=value groups.

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

namespace cadhost::plotcfg {

enum class PlotStyleKind { ColorDependent, Named };

// Values of a style that mean "as the object has it".
constexpr int kObjectLinetype = 31;
constexpr int kObjectFillStyle = 73;
constexpr int kObjectEndStyle = 4;
constexpr int kObjectJoinStyle = 5;

struct PlotStyle {
    QString name;
    QString localizedName;
    QString description;
    std::optional<QRgb> color; // none: the object's own colour
    bool dither = true;
    bool grayscale = false;
    int physicalPen = 0;  // 0: automatic
    int virtualPen = 0;   // 0: automatic
    int screen = 100;     // ink in percent; 0 prints white
    double linePatternSize = 0.5;
    int linetype = kObjectLinetype;
    bool adaptiveLinetype = true;
    int lineweight = 0;   // index into the table's lineweights; 0: the object's own
    int fillStyle = kObjectFillStyle;
    int endStyle = kObjectEndStyle;
    int joinStyle = kObjectJoinStyle;
};

struct PlotStyleTable {
    PlotStyleKind kind = PlotStyleKind::ColorDependent;
    QString description;
    double scaleFactor = 1.0;
    bool applyFactor = false;
    int lineweightDisplayUnits = 0;
    QList<PlotStyle> styles;
    QList<double> lineweights; // millimetres

    // Colour-dependent tables: the pen of colour index 1..255.
    const PlotStyle* styleForColorIndex(int colorIndex) const;
    // Named tables: the style by name, without regard to case.
    const PlotStyle* styleNamed(const QString& name) const;
    // Lineweight the style forces, in millimetres; none when the object's applies.
    std::optional<double> lineweightMm(const PlotStyle& style) const;
};

// The standard list of lineweights in millimetres.
QList<double> standardLineweights();

// The text inside the container.
std::optional<PlotStyleTable> parsePlotStyleText(const QByteArray& text, PlotStyleKind kind, QString* error);
QByteArray formatPlotStyleText(const PlotStyleTable& table);

// Whole files. The kind follows the container's header.
std::optional<PlotStyleTable> readPlotStyleTable(const QString& path, QString* error);
// Written beside and renamed, so a failure leaves any old file as it was.
bool writePlotStyleTable(const PlotStyleTable& table, const QString& path, QString* error);

} // namespace cadhost::plotcfg
