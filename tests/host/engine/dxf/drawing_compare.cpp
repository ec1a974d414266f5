#include "drawing_compare.h"

#include "dxf/header_parser.h"

namespace cadhost::engine::testing {

namespace {

// Records made in memory have no text until they are written; the copy read
// back is compared without its text then.
void dropTextWhereMissing(const RawRecord& a, RawRecord& b)
{
    if (a.empty())
        b = {};
}

template <typename T> T comparable(const T& a, T b)
{
    if constexpr (requires { b.raw; })
        dropTextWhereMissing(a.raw, b.raw);
    if constexpr (std::is_same_v<T, Block>) {
        dropTextWhereMissing(a.recordRaw, b.recordRaw);
        dropTextWhereMissing(a.beginRaw, b.beginRaw);
        dropTextWhereMissing(a.endRaw, b.endRaw);
    }
    return b;
}

template <typename List>
QString compareLists(const char* what, const List& a, const List& b, auto nameOf)
{
    if (a.size() != b.size())
        return QStringLiteral("%1: %2 against %3").arg(QLatin1String(what)).arg(a.size()).arg(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == comparable(a[i], b[i])))
            return QStringLiteral("%1 %2 (%3) differs").arg(QLatin1String(what)).arg(i).arg(nameOf(a[i]));
    return {};
}

} // namespace

QString firstDifference(const Drawing& a, const Drawing& b)
{
    // Header text as it would be written: the kept text with the fields
    // that are written back into it ($HANDSEED) brought up to date.
    Header x = a.header, y = b.header;
    x.raw = y.raw = {};
    if (!(x == y))
        return QStringLiteral("header fields differ");
    if (dxf::headerSectionBody(a.header, "\n") != dxf::headerSectionBody(b.header, "\n"))
        return QStringLiteral("header variables differ");
    const auto byName = [](const auto& x) { return x.name; };
    for (QString d : {compareLists("layer", a.layers, b.layers, byName),
                      compareLists("linetype", a.linetypes, b.linetypes, byName),
                      compareLists("text style", a.textStyles, b.textStyles, byName),
                      compareLists("table", a.tables, b.tables, byName),
                      compareLists("layout", a.layouts, b.layouts, byName),
                      compareLists("section", a.sections, b.sections, byName),
                      compareLists("object", a.objects, b.objects, [](const ObjectRecord& o) { return o.type; })})
        if (!d.isEmpty())
            return d;
    if (a.blocks.size() != b.blocks.size())
        return QStringLiteral("block count %1 against %2").arg(a.blocks.size()).arg(b.blocks.size());
    for (std::size_t i = 0; i < a.blocks.size(); ++i) {
        const Block& x = a.blocks[i];
        const Block& y = b.blocks[i];
        QString d = compareLists(qPrintable(QStringLiteral("entity of block ") + x.name), x.entities, y.entities,
                                 [](const Entity& e) { return entityTypeName(e) + QLatin1Char(' ') + handleText(e.properties.handle); });
        if (!d.isEmpty())
            return d;
        Block xs = x, ys = comparable(x, y);
        xs.entities.clear();
        ys.entities.clear();
        if (!(xs == ys))
            return QStringLiteral("block %1 differs").arg(x.name);
    }
    if (a.preview != b.preview)
        return QStringLiteral("preview differs");
    return {};
}

} // namespace cadhost::engine::testing
