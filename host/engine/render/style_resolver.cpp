#include "render/style_resolver.h"

#include "render/aci_palette.h"

#include <cmath>

namespace cadhost::render {

namespace {

const QString kContinuous = QStringLiteral("continuous");

bool isByLayerName(const QString& name)
{
    return name.isEmpty() || name.compare(QLatin1String("BYLAYER"), Qt::CaseInsensitive) == 0;
}

bool isByBlockName(const QString& name)
{
    return name.compare(QLatin1String("BYBLOCK"), Qt::CaseInsensitive) == 0;
}

QRgb colorOf(const engine::Color& c)
{
    if (c.rgb)
        return qRgb(int((*c.rgb >> 16) & 0xFF), int((*c.rgb >> 8) & 0xFF), int(*c.rgb & 0xFF));
    return aciColor(std::abs(c.index));
}

QRgb screened(QRgb c, int screen)
{
    if (screen >= 100)
        return c;
    auto lift = [screen](int v) { return 255 - (255 - v) * screen / 100; };
    return qRgb(lift(qRed(c)), lift(qGreen(c)), lift(qBlue(c)));
}

QRgb grey(QRgb c)
{
    const int g = qGray(c);
    return qRgb(g, g, g);
}

} // namespace

StyleResolver::StyleResolver(const engine::Drawing& drawing, const plotcfg::PlotStyleTable* table)
    : drawing_(drawing), table_(table)
{
    for (const engine::Layer& layer : drawing.layers)
        layers_.insert(layer.name.toLower(), &layer);
    for (const engine::Linetype& lt : drawing.linetypes)
        linetypes_.insert(lt.name.toLower(), &lt);
}

const engine::Layer* StyleResolver::layerOf(const engine::EntityProperties& entity, const Inherited& outer) const
{
    const QString& name = (entity.layer == QLatin1String("0") && !outer.layer.isEmpty()) ? outer.layer : entity.layer;
    return layers_.value(name.toLower(), nullptr);
}

bool StyleResolver::layerThawed(const engine::EntityProperties& entity, const Inherited& outer,
                                const QSet<QString>* frozen) const
{
    const engine::Layer* layer = layerOf(entity, outer);
    if (!layer)
        return true;
    return !layer->frozen && !(frozen && frozen->contains(layer->name.toLower()));
}

engine::Color StyleResolver::effectiveColor(const engine::EntityProperties& entity, const Inherited& outer,
                                            const engine::Layer* layer) const
{
    if (entity.color.isByBlock())
        return outer.color;
    if (entity.color.isByLayer())
        return layer ? layer->color : engine::Color{7, {}};
    return entity.color;
}

std::int16_t StyleResolver::effectiveLineweight(const engine::EntityProperties& entity, const Inherited& outer,
                                                const engine::Layer* layer) const
{
    switch (entity.lineweight) {
    case engine::kLineweightByBlock:
        return outer.lineweight;
    case engine::kLineweightByLayer:
        return layer ? layer->lineweight : std::int16_t(engine::kLineweightDefault);
    default:
        return entity.lineweight;
    }
}

QString StyleResolver::effectiveLinetype(const engine::EntityProperties& entity, const Inherited& outer,
                                         const engine::Layer* layer) const
{
    if (isByBlockName(entity.linetype))
        return outer.linetype;
    if (isByLayerName(entity.linetype))
        return layer ? layer->linetype : kContinuous;
    return entity.linetype;
}

Inherited StyleResolver::inherit(const engine::EntityProperties& insert, const Inherited& outer) const
{
    const engine::Layer* layer = layerOf(insert, outer);
    Inherited in;
    in.color = effectiveColor(insert, outer, layer);
    in.lineweight = effectiveLineweight(insert, outer, layer);
    in.linetype = effectiveLinetype(insert, outer, layer);
    in.layer = layer ? layer->name : insert.layer;
    in.plotStyleName = insert.plotStyleName.isEmpty() ? outer.plotStyleName : insert.plotStyleName;
    return in;
}

ResolvedStyle StyleResolver::resolve(const engine::EntityProperties& entity, const Inherited& outer,
                                     const QSet<QString>* frozen) const
{
    ResolvedStyle out;
    const engine::Layer* layer = layerOf(entity, outer);
    if (!entity.visible
        || (layer && (!layer->on || layer->frozen || !layer->plot || (frozen && frozen->contains(layer->name.toLower()))))) {
        out.visible = false;
        return out;
    }

    const engine::Color color = effectiveColor(entity, outer, layer);
    out.color = colorOf(color);
    const std::int16_t lw = effectiveLineweight(entity, outer, layer);
    out.lineweightMm = lw >= 0 ? double(lw) / 100.0 : kDefaultLineweightMm;

    const QString linetype = effectiveLinetype(entity, outer, layer).toLower();
    if (linetype != kContinuous) {
        const engine::Linetype* lt = linetypes_.value(linetype, nullptr);
        if (lt && !lt->elements.empty() && lt->patternLength > 0)
            out.linetype = lt;
    }
    out.linetypeScale = drawing_.header.ltScale * (entity.linetypeScale > 0 ? entity.linetypeScale : 1.0);

    if (!table_)
        return out;
    const plotcfg::PlotStyle* pen = nullptr;
    if (table_->kind == plotcfg::PlotStyleKind::ColorDependent) {
        const int index = std::abs(color.index);
        pen = table_->styleForColorIndex(index >= 1 && index <= 255 ? index : 7);
    } else {
        const QString name = entity.plotStyleName.isEmpty() || entity.plotStyleName == QLatin1String("ByBlock")
            ? outer.plotStyleName
            : entity.plotStyleName;
        pen = table_->styleNamed(name.isEmpty() ? QStringLiteral("Normal") : name);
        if (!pen)
            pen = table_->styleNamed(QStringLiteral("Normal"));
    }
    if (!pen)
        return out;
    if (pen->color)
        out.color = *pen->color;
    if (pen->grayscale)
        out.color = grey(out.color);
    out.color = screened(out.color, pen->screen);
    if (const auto mm = table_->lineweightMm(*pen))
        out.lineweightMm = *mm;
    return out;
}

} // namespace cadhost::render
