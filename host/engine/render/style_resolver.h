#pragma once
// Resolves what an entity looks like on paper: its colour (index, true colour,
// by layer, by block), lineweight, linetype and visibility, then the plot
// style table's pen for it.

#include "model/drawing.h"
#include "plotcfg/plot_style_table.h"

#include <QHash>
#include <QRgb>
#include <QSet>
#include <QString>

namespace cadhost::render {

// Properties an insert passes to the entities of its block: what "by block"
// means inside, and the layer that entities on layer 0 take.
struct Inherited {
    engine::Color color{7, {}};
    std::int16_t lineweight = engine::kLineweightDefault;
    QString linetype = QStringLiteral("CONTINUOUS");
    QString layer;         // empty at the top level
    QString plotStyleName; // named plot style of the insert
};

struct ResolvedStyle {
    bool visible = true;
    QRgb color = 0xFF000000;
    double lineweightMm = 0.0;
    const engine::Linetype* linetype = nullptr; // null: continuous
    double linetypeScale = 1.0;
};

class StyleResolver {
public:
    // table may be null: objects plot with their own properties.
    StyleResolver(const engine::Drawing& drawing, const plotcfg::PlotStyleTable* table);

    // frozen: layers frozen in the viewport being drawn (lower case), or null.
    ResolvedStyle resolve(const engine::EntityProperties& entity, const Inherited& outer,
                          const QSet<QString>* frozen) const;
    // Whether an insert's layer lets its block be drawn at all (a frozen layer
    // hides the whole block; an off one hides only what lies on it).
    bool layerThawed(const engine::EntityProperties& entity, const Inherited& outer, const QSet<QString>* frozen) const;
    // What an insert with these properties passes to its block.
    Inherited inherit(const engine::EntityProperties& insert, const Inherited& outer) const;

    // Lineweight of "default" in millimetres.
    static constexpr double kDefaultLineweightMm = 0.25;

private:
    const engine::Layer* layerOf(const engine::EntityProperties& entity, const Inherited& outer) const;
    engine::Color effectiveColor(const engine::EntityProperties& entity, const Inherited& outer,
                                 const engine::Layer* layer) const;
    std::int16_t effectiveLineweight(const engine::EntityProperties& entity, const Inherited& outer,
                                     const engine::Layer* layer) const;
    QString effectiveLinetype(const engine::EntityProperties& entity, const Inherited& outer,
                              const engine::Layer* layer) const;

    const engine::Drawing& drawing_;
    const plotcfg::PlotStyleTable* table_;
    QHash<QString, const engine::Layer*> layers_;
    QHash<QString, const engine::Linetype*> linetypes_;
};

} // namespace cadhost::render
