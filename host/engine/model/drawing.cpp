#include "model/drawing.h"

#include <algorithm>

namespace cadhost::engine {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

template <typename List>
auto* findNamed(List& list, const QString& name)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& item) { return sameName(item.name, name); });
    return it == list.end() ? nullptr : &*it;
}

Block makeBlock(Drawing& d, const QString& name)
{
    Block b;
    b.name = name;
    b.recordHandle = d.newHandle();
    b.beginHandle = d.newHandle();
    b.endHandle = d.newHandle();
    return b;
}

} // namespace

std::shared_ptr<Drawing> Drawing::createNew()
{
    auto d = std::make_shared<Drawing>();
    d->header.handSeed = 0x20;
    d->header.activeLayoutName = QStringLiteral("Model");

    Layer zero;
    zero.name = QStringLiteral("0");
    zero.handle = d->newHandle();
    d->layers.push_back(zero);

    for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
        Linetype lt;
        lt.name = QString::fromLatin1(name);
        lt.handle = d->newHandle();
        lt.description = lt.name == QLatin1String("Continuous") ? QStringLiteral("Solid line") : QString();
        d->linetypes.push_back(lt);
    }
    d->layers.front().linetype = QStringLiteral("Continuous");

    TextStyle standard;
    standard.name = QStringLiteral("Standard");
    standard.handle = d->newHandle();
    standard.fontFile = QStringLiteral("txt");
    standard.height = 0.0;
    d->textStyles.push_back(standard);

    Block model = makeBlock(*d, QStringLiteral("*Model_Space"));
    Block paper = makeBlock(*d, QStringLiteral("*Paper_Space"));

    Layout modelLayout;
    modelLayout.name = QStringLiteral("Model");
    modelLayout.handle = d->newHandle();
    modelLayout.tabOrder = 0;
    modelLayout.block = model.recordHandle;
    modelLayout.blockName = model.name;
    modelLayout.plot.flags = PlotSettings::ModelType | PlotSettings::UseStandardScale | PlotSettings::PlotPlotStyles;
    modelLayout.plot.plotType = PlotSettings::PlotType::Display;
    model.layout = modelLayout.handle;

    Layout sheet;
    sheet.name = QStringLiteral("Layout1");
    sheet.handle = d->newHandle();
    sheet.tabOrder = 1;
    sheet.block = paper.recordHandle;
    sheet.blockName = paper.name;
    paper.layout = sheet.handle;

    d->blocks.push_back(std::move(model));
    d->blocks.push_back(std::move(paper));
    d->layouts.push_back(std::move(modelLayout));
    d->layouts.push_back(std::move(sheet));
    return d;
}

Block* Drawing::findBlock(const QString& name) { return findNamed(blocks, name); }
const Block* Drawing::findBlock(const QString& name) const { return findNamed(blocks, name); }
Layer* Drawing::findLayer(const QString& name) { return findNamed(layers, name); }
const Linetype* Drawing::findLinetype(const QString& name) const { return findNamed(linetypes, name); }
const TextStyle* Drawing::findTextStyle(const QString& name) const { return findNamed(textStyles, name); }
const Layout* Drawing::findLayout(const QString& name) const { return findNamed(layouts, name); }
const MLineStyle* Drawing::findMLineStyle(const QString& name) const { return findNamed(mlineStyles, name); }

Block* Drawing::findBlockByHandle(Handle recordHandle)
{
    if (recordHandle == 0)
        return nullptr;
    auto it = std::find_if(blocks.begin(), blocks.end(), [&](const Block& b) { return b.recordHandle == recordHandle; });
    return it == blocks.end() ? nullptr : &*it;
}

Block* Drawing::modelSpace()
{
    auto it = std::find_if(blocks.begin(), blocks.end(), [](const Block& b) { return b.isModelSpace(); });
    return it == blocks.end() ? nullptr : &*it;
}

const Block* Drawing::modelSpace() const
{
    return const_cast<Drawing*>(this)->modelSpace();
}

Block* Drawing::layoutBlock(const Layout& layout)
{
    if (Block* b = findBlockByHandle(layout.block))
        return b;
    return layout.blockName.isEmpty() ? nullptr : findBlock(layout.blockName);
}

const Block* Drawing::layoutBlock(const Layout& layout) const
{
    return const_cast<Drawing*>(this)->layoutBlock(layout);
}

std::vector<const Layout*> Drawing::layoutsInTabOrder() const
{
    std::vector<const Layout*> out;
    for (const Layout& l : layouts)
        out.push_back(&l);
    std::stable_sort(out.begin(), out.end(), [](const Layout* a, const Layout* b) {
        if (a->isModel() != b->isModel())
            return a->isModel();
        return a->tabOrder < b->tabOrder;
    });
    return out;
}

Handle Drawing::newHandle()
{
    if (header.handSeed == 0)
        header.handSeed = 1;
    return header.handSeed++;
}

std::string_view Drawing::keepText(std::string text)
{
    auto buffer = std::make_shared<const std::string>(std::move(text));
    textBuffers.push_back(buffer);
    return std::string_view(*buffer);
}

bool Block::isModelSpace() const
{
    return name.compare(QLatin1String("*Model_Space"), Qt::CaseInsensitive) == 0;
}

bool Block::isPaperSpace() const
{
    return name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive);
}

} // namespace cadhost::engine
