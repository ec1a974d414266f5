#include "dxf/tables_parser.h"

#include "dxf/app_groups.h"

#include <cmath>
#include <numbers>

namespace cadhost::engine::dxf {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

double real(const Group& g) { return toDouble(g.value); }
std::int16_t i16(const Group& g) { return std::int16_t(toInteger(g.value)); }
Handle handle(const Group& g) { return parseHandle(trimmed(g.value)); }

// Groups of a record outside "{APP ... }" and extended data.
template <typename Fn> void forEachGroup(const std::vector<Group>& groups, Fn&& fn)
{
    AppGroups app;
    for (std::size_t i = 1; i < groups.size(); ++i)
        if (!app.inside(groups[i]) && groups[i].code < 1000)
            fn(groups[i]);
}

Layer parseLayer(const std::vector<Group>& groups, RawRecord raw, TextCodec& codec)
{
    Layer l;
    l.raw = raw;
    l.linetype = QStringLiteral("CONTINUOUS");
    forEachGroup(groups, [&](const Group& g) {
        switch (g.code) {
        case 2: l.name = codec.name(g.value); break;
        case 5: l.handle = handle(g); break;
        case 70:
            l.flags = i16(g);
            l.frozen = l.flags & 1;
            l.locked = l.flags & 4;
            break;
        case 62: {
            const int c = i16(g);
            l.on = c >= 0;
            l.color.index = std::int16_t(std::abs(c) >= 1 && std::abs(c) <= 255 ? std::abs(c) : 7);
            break;
        }
        case 420: l.color.rgb = trueColorOf(g.value); break;
        case 6: l.linetype = codec.name(g.value); break;
        case 290: l.plot = toInteger(g.value) != 0; break;
        case 370: l.lineweight = i16(g); break;
        case 390: l.plotStyle = handle(g); break;
        default: break;
        }
    });
    return l;
}

Linetype parseLinetype(const std::vector<Group>& groups, RawRecord raw, TextCodec& codec)
{
    Linetype t;
    t.raw = raw;
    forEachGroup(groups, [&](const Group& g) {
        LinetypeElement* last = t.elements.empty() ? nullptr : &t.elements.back();
        switch (g.code) {
        case 2: t.name = codec.name(g.value); break;
        case 5: t.handle = handle(g); break;
        case 3: t.description = codec.decode(g.value); break;
        case 70: t.flags = i16(g); break;
        case 40: t.patternLength = real(g); break;
        case 49: t.elements.emplace_back().length = real(g); break;
        case 74: if (last) last->complexType = i16(g); break;
        case 75: if (last) last->shapeNumber = i16(g); break;
        case 340: if (last) last->style = handle(g); break;
        case 46: if (last) last->scale = real(g); break;
        case 50: if (last) last->rotation = real(g) * kDegree; break;
        case 44: if (last) last->offsetX = real(g); break;
        case 45: if (last) last->offsetY = real(g); break;
        case 9: if (last) last->text = codec.decode(g.value); break;
        default: break;
        }
    });
    return t;
}

TextStyle parseTextStyle(const std::vector<Group>& groups, RawRecord raw, TextCodec& codec)
{
    TextStyle s;
    s.raw = raw;
    forEachGroup(groups, [&](const Group& g) {
        switch (g.code) {
        case 2: s.name = codec.name(g.value); break;
        case 5: s.handle = handle(g); break;
        case 70: s.flags = i16(g); break;
        case 40: s.height = real(g); break;
        case 41: s.widthFactor = real(g); break;
        case 50: s.oblique = real(g) * kDegree; break;
        case 71: s.generation = i16(g); break;
        case 3: s.fontFile = codec.decode(g.value); break;
        case 4: s.bigFontFile = codec.decode(g.value); break;
        default: break;
        }
    });
    return s;
}

Block* blockNamed(Drawing& d, const QString& name)
{
    return d.findBlock(name);
}

} // namespace

SymbolTable tableHead(const std::vector<Group>& groups, RawRecord raw, TextCodec& codec)
{
    SymbolTable table;
    table.head = raw;
    forEachGroup(groups, [&](const Group& g) {
        if (g.code == 2 && table.name.isEmpty())
            table.name = codec.name(trimmed(g.value));
        else if (g.code == 5 && table.handle == 0)
            table.handle = handle(g);
    });
    return table;
}

void addTableEntry(Drawing& d, SymbolTable& table, const std::vector<Group>& groups, RawRecord raw, TextCodec& codec)
{
    const std::string_view type = trimmed(groups.front().value);
    if (type == "LAYER") {
        d.layers.push_back(parseLayer(groups, raw, codec));
    } else if (type == "LTYPE") {
        d.linetypes.push_back(parseLinetype(groups, raw, codec));
    } else if (type == "STYLE") {
        d.textStyles.push_back(parseTextStyle(groups, raw, codec));
    } else if (type == "BLOCK_RECORD") {
        Block b;
        b.recordRaw = raw;
        forEachGroup(groups, [&](const Group& g) {
            switch (g.code) {
            case 2: b.name = codec.name(g.value); break;
            case 5: b.recordHandle = handle(g); break;
            case 340: b.layout = handle(g); break;
            default: break;
            }
        });
        d.blocks.push_back(std::move(b));
    } else {
        SymbolRecord record;
        record.raw = raw;
        forEachGroup(groups, [&](const Group& g) {
            if (g.code == 2 && record.name.isEmpty())
                record.name = codec.name(g.value);
            else if ((g.code == 5 || g.code == 105) && record.handle == 0)
                record.handle = handle(g);
        });
        table.records.push_back(std::move(record));
    }
}

Block& beginBlock(Drawing& d, const std::vector<Group>& groups, RawRecord raw, TextCodec& codec)
{
    Block read;
    Handle owner = 0;
    bool ownerSeen = false;
    forEachGroup(groups, [&](const Group& g) {
        switch (g.code) {
        case 2: read.name = codec.name(g.value); break;
        case 5: read.beginHandle = handle(g); break;
        case 330:
            if (!ownerSeen) {
                owner = handle(g);
                ownerSeen = true;
            }
            break;
        case 8: read.layer = codec.name(g.value); break;
        case 70: read.flags = std::uint16_t(toInteger(g.value)); break;
        case 10: read.basePoint.x = real(g); break;
        case 20: read.basePoint.y = real(g); break;
        case 30: read.basePoint.z = real(g); break;
        case 1: read.xrefPath = codec.decode(g.value); break;
        case 4: read.description = codec.decode(g.value); break;
        default: break;
        }
    });
    Block* block = d.findBlockByHandle(owner);
    if (!block || block->name.compare(read.name, Qt::CaseInsensitive) != 0)
        block = blockNamed(d, read.name);
    // A block record can have only one definition; a second BLOCK of the same
    // name is kept as a block of its own.
    if (!block || !block->beginRaw.empty()) {
        d.blocks.push_back(Block{});
        block = &d.blocks.back();
        block->name = read.name;
    }
    block->beginHandle = read.beginHandle;
    block->layer = read.layer;
    block->flags = read.flags;
    block->basePoint = read.basePoint;
    block->xrefPath = read.xrefPath;
    block->description = read.description;
    block->beginRaw = raw;
    return *block;
}

void endBlock(Block& block, const std::vector<Group>& groups, RawRecord raw)
{
    block.endRaw = raw;
    forEachGroup(groups, [&](const Group& g) {
        if (g.code == 5)
            block.endHandle = handle(g);
    });
}

std::size_t ensureSpaceBlock(Drawing& d, const QString& name)
{
    for (std::size_t i = 0; i < d.blocks.size(); ++i)
        if (d.blocks[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    Block b;
    b.name = name;
    d.blocks.push_back(std::move(b));
    return d.blocks.size() - 1;
}

} // namespace cadhost::engine::dxf
