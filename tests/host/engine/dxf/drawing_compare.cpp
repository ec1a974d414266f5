#include "drawing_compare.h"

namespace cadhost::engine::testing {

namespace {

template <typename List>
QString compareLists(const char* what, const List& a, const List& b, auto nameOf)
{
    if (a.size() != b.size())
        return QStringLiteral("%1: %2 against %3").arg(QLatin1String(what)).arg(a.size()).arg(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return QStringLiteral("%1 %2 (%3) differs").arg(QLatin1String(what)).arg(i).arg(nameOf(a[i]));
    return {};
}

} // namespace

QString firstDifference(const Drawing& a, const Drawing& b)
{
    if (!(a.header == b.header))
        return QStringLiteral("header differs");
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
        if (!(x == y))
            return QStringLiteral("block %1 differs").arg(x.name);
    }
    if (a.preview != b.preview)
        return QStringLiteral("preview differs");
    return {};
}

} // namespace cadhost::engine::testing
