#include "dxf/objects_parser.h"

#include "dxf/app_groups.h"
#include "dxf/tables_parser.h"

namespace cadhost::engine::dxf {

namespace {

double real(const Group& g) { return toDouble(g.value); }
std::int16_t i16(const Group& g) { return std::int16_t(toInteger(g.value)); }

// A LAYOUT record holds its plot settings (subclass AcDbPlotSettings) and then
// its own fields (AcDbLayout); some codes mean different things in each.
Layout parseLayout(const std::vector<Group>& groups, RawRecord raw, TextCodec& codec)
{
    Layout l;
    l.raw = raw;
    PlotSettings& p = l.plot;
    enum class Part { Object, PlotSettings, Layout } part = Part::Object;
    AppGroups app;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        const Group& g = groups[i];
        if (app.inside(g) || g.code >= 1000)
            continue;
        if (g.code == 100) {
            const std::string_view v = trimmed(g.value);
            part = v == "AcDbPlotSettings" ? Part::PlotSettings : v == "AcDbLayout" ? Part::Layout : part;
            continue;
        }
        if (g.code == 5) {
            l.handle = parseHandle(trimmed(g.value));
            continue;
        }
        if (part == Part::PlotSettings) {
            switch (g.code) {
            case 1: p.pageSetupName = codec.decode(g.value); break;
            case 2: p.configName = codec.decode(g.value); break;
            case 4: p.canonicalMediaName = codec.decode(g.value); break;
            case 6: p.plotViewName = codec.decode(g.value); break;
            case 7: p.styleSheet = codec.decode(g.value); break;
            case 40: p.marginLeft = real(g); break;
            case 41: p.marginBottom = real(g); break;
            case 42: p.marginRight = real(g); break;
            case 43: p.marginTop = real(g); break;
            case 44: p.paperWidth = real(g); break;
            case 45: p.paperHeight = real(g); break;
            case 46: p.plotOrigin.x = real(g); break;
            case 47: p.plotOrigin.y = real(g); break;
            case 48: p.windowMin.x = real(g); break;
            case 49: p.windowMin.y = real(g); break;
            case 140: p.windowMax.x = real(g); break;
            case 141: p.windowMax.y = real(g); break;
            case 142: p.scaleNumerator = real(g); break;
            case 143: p.scaleDenominator = real(g); break;
            case 70: p.flags = std::uint16_t(toInteger(g.value)); break;
            case 72: p.paperUnits = PlotSettings::PaperUnits(i16(g)); break;
            case 73: p.rotation = i16(g); break;
            case 74: p.plotType = PlotSettings::PlotType(i16(g)); break;
            case 75: p.standardScaleType = i16(g); break;
            case 147: p.standardScale = real(g); break;
            case 148: p.paperImageOrigin.x = real(g); break;
            case 149: p.paperImageOrigin.y = real(g); break;
            default: break;
            }
        } else if (part == Part::Layout) {
            switch (g.code) {
            case 1: l.name = codec.name(g.value); break;
            case 71: l.tabOrder = i16(g); break;
            case 10: l.limMin.x = real(g); break;
            case 20: l.limMin.y = real(g); break;
            case 11: l.limMax.x = real(g); break;
            case 21: l.limMax.y = real(g); break;
            case 12: l.insBase.x = real(g); break;
            case 22: l.insBase.y = real(g); break;
            case 32: l.insBase.z = real(g); break;
            case 14: l.extMin.x = real(g); break;
            case 24: l.extMin.y = real(g); break;
            case 34: l.extMin.z = real(g); break;
            case 15: l.extMax.x = real(g); break;
            case 25: l.extMax.y = real(g); break;
            case 35: l.extMax.z = real(g); break;
            case 330: l.block = parseHandle(trimmed(g.value)); break;
            default: break;
            }
        }
    }
    return l;
}

Layout makeLayout(const QString& name, std::int16_t tab, const Block& block)
{
    Layout l;
    l.name = name;
    l.tabOrder = tab;
    l.block = block.recordHandle;
    l.blockName = block.name;
    return l;
}

// A multiline style: its fill colour comes before the element count, each
// element's offset, colour and linetype after it.
MLineStyle parseMLineStyle(const std::vector<Group>& groups, Handle handle, TextCodec& codec)
{
    MLineStyle s;
    s.handle = handle;
    AppGroups app;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        const Group& g = groups[i];
        if (app.inside(g) || g.code >= 1000)
            continue;
        MLineStyle::Element* element = s.elements.empty() ? nullptr : &s.elements.back();
        switch (g.code) {
        case 2: s.name = codec.name(g.value); break;
        case 70: s.flags = i16(g); break;
        case 49: s.elements.emplace_back().offset = real(g); break;
        case 62: (element ? element->color : s.fillColor).index = colorIndexOf(g.value); break;
        case 420: (element ? element->color : s.fillColor).rgb = trueColorOf(g.value); break;
        case 6:
            if (element)
                element->linetype = codec.name(g.value);
            break;
        default: break;
        }
    }
    return s;
}

} // namespace

void addObject(Drawing& d, const std::vector<Group>& groups, RawRecord raw, TextCodec& codec)
{
    ObjectRecord o;
    o.type = codec.name(trimmed(groups.front().value));
    o.raw = raw;
    bool ownerSeen = false;
    AppGroups app;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        const Group& g = groups[i];
        if (app.inside(g))
            continue;
        if (g.code == 5 && o.handle == 0) {
            o.handle = parseHandle(trimmed(g.value));
        } else if (g.code == 330 && !ownerSeen) {
            o.owner = parseHandle(trimmed(g.value));
            ownerSeen = true;
        }
    }
    if (o.type == QLatin1String("LAYOUT"))
        d.layouts.push_back(parseLayout(groups, raw, codec));
    else if (o.type == QLatin1String("MLINESTYLE"))
        d.mlineStyles.push_back(parseMLineStyle(groups, o.handle, codec));
    d.objects.push_back(std::move(o));
}

void completeDrawing(Drawing& d)
{
    const std::size_t model = ensureSpaceBlock(d, QStringLiteral("*Model_Space"));
    if (d.layouts.empty()) {
        const std::size_t paper = ensureSpaceBlock(d, QStringLiteral("*Paper_Space"));
        d.layouts.push_back(makeLayout(QStringLiteral("Model"), 0, d.blocks[model]));
        d.layouts.push_back(makeLayout(QStringLiteral("Layout1"), 1, d.blocks[paper]));
    }
    for (Layout& l : d.layouts) {
        Block* b = d.findBlockByHandle(l.block);
        if (!b) {
            // Without a block record handle, the layout's block is the one that names it.
            for (Block& candidate : d.blocks)
                if (candidate.layout != 0 && candidate.layout == l.handle)
                    b = &candidate;
        }
        if (b) {
            l.blockName = b->name;
            l.block = b->recordHandle;
            if (b->layout == 0)
                b->layout = l.handle;
        }
    }
    if (d.header.activeLayoutName.isEmpty()) {
        // The layout whose block is *Paper_Space is the one shown.
        for (const Layout& l : d.layouts)
            if (l.blockName.compare(QLatin1String("*Paper_Space"), Qt::CaseInsensitive) == 0)
                d.header.activeLayoutName = l.name;
    }
    if (d.header.activeLayoutName.isEmpty())
        d.header.activeLayoutName = QStringLiteral("Model");
}

} // namespace cadhost::engine::dxf
