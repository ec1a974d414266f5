#pragma once
// One entity as an automation object: its class name, handle, layer,
// linetype and colour, and the geometry its kind has (points, radius,
// angles, text, block name ...). Angles are in radians; points are arrays of
// three numbers, Coordinates a flat array of the vertices.

#include "model/drawing.h"
#include "server/automation_object.h"

#include <functional>
#include <memory>

namespace cadhost::server {

class EntityObject : public AutomationObject {
public:
    // find locates the entity at each call; null once it is gone. With a
    // drawing and modified, Layer and Color can be changed; modified is
    // called after each change.
    EntityObject(std::function<engine::Entity*()> find, std::function<bool()> alive,
                 std::shared_ptr<engine::Drawing> drawing = nullptr, std::function<void()> modified = nullptr);

    QString typeName() const override { return QStringLiteral("Entity"); }
    bool alive() const override { return alive_(); }

private:
    void registerMembers(const engine::Entity& entity);
    engine::Entity& entity() const;

    std::function<engine::Entity*()> find_;
    std::function<bool()> alive_;
    std::shared_ptr<engine::Drawing> drawing_;
    std::function<void()> modified_;
};

} // namespace cadhost::server
