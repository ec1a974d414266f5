#pragma once
// Small drawings built in memory for the renderer's tests.

#include "model/drawing.h"
#include "render/plot_page.h"

#include <QRgb>

#include <memory>

namespace fixture {

using namespace cadhost::engine;

inline Entity line(double x0, double y0, double x1, double y1, const QString& layer = QStringLiteral("0"))
{
    Entity e;
    e.properties.layer = layer;
    e.geometry = Line{{x0, y0, 0}, {x1, y1, 0}};
    return e;
}

inline Entity withColor(Entity e, std::int16_t index)
{
    e.properties.color = Color{index, {}};
    return e;
}

inline Layer layer(const QString& name, std::int16_t color)
{
    Layer l;
    l.name = name;
    l.color = Color{color, {}};
    return l;
}

// A new drawing with the outline of a 100 x 50 rectangle in model space.
inline std::shared_ptr<Drawing> rectangleDrawing()
{
    auto d = Drawing::createNew();
    Block* model = d->modelSpace();
    model->entities.push_back(line(0, 0, 100, 0));
    model->entities.push_back(line(100, 0, 100, 50));
    model->entities.push_back(line(100, 50, 0, 50));
    model->entities.push_back(line(0, 50, 0, 0));
    return d;
}

inline const Layout& modelLayout(const Drawing& d)
{
    return *d.findLayout(QStringLiteral("Model"));
}

template <typename T> std::vector<const T*> primitivesOf(const cadhost::render::PlotPage& page)
{
    std::vector<const T*> out;
    for (const auto& item : page.items) {
        if (const T* p = std::get_if<T>(&item.primitive))
            out.push_back(p);
    }
    return out;
}

} // namespace fixture
