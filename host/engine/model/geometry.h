#pragma once
// Points and vectors of the drawing database. Coordinates are in drawing units
// (see Header::insUnits) unless a field says otherwise.

namespace cadhost::engine {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

// The default extrusion direction: the world Z axis.
inline constexpr Vec3 kWorldZ{0.0, 0.0, 1.0};

} // namespace cadhost::engine
