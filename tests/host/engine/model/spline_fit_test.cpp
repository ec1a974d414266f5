// Control points derived for splines kept by their fit points: the curve
// passes through the points, leaves and reaches the ends along the given
// tangents, and bends nowhere at an end without one.

#include "model/spline_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace cadhost::engine {
namespace {

// The point of a non-rational spline at u (de Boor).
Vec3 pointAt(const Spline& s, double u)
{
    const int p = s.degree;
    std::size_t span = std::size_t(p);
    while (span + 1 < s.controlPoints.size() && s.knots[span + 1] <= u)
        ++span;
    std::vector<Vec3> d;
    for (int j = 0; j <= p; ++j)
        d.push_back(s.controlPoints[span - std::size_t(p) + std::size_t(j)]);
    for (int r = 1; r <= p; ++r)
        for (int j = p; j >= r; --j) {
            const std::size_t k = span - std::size_t(p) + std::size_t(j);
            const double denom = s.knots[k + std::size_t(p - r) + 1] - s.knots[k];
            const double a = denom > 0 ? (u - s.knots[k]) / denom : 0.0;
            Vec3& v = d[std::size_t(j)];
            const Vec3& w = d[std::size_t(j) - 1];
            v = {(1 - a) * w.x + a * v.x, (1 - a) * w.y + a * v.y, (1 - a) * w.z + a * v.z};
        }
    return d[std::size_t(p)];
}

double distance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

Spline throughPoints(std::vector<Vec3> points, Vec3 start = {}, Vec3 end = {})
{
    Spline s;
    s.fitPoints = std::move(points);
    s.startTangent = start;
    s.endTangent = end;
    return s;
}

TEST(SplineFit, TheCurvePassesThroughItsPointsWithChordKnots)
{
    const Spline cases[] = {
        throughPoints({{28.059, 8.80677, 0}, {40.0613, 6.22149, 0}, {26.2587, 6.52124, 0}}),
        throughPoints({{0, 0, 0}, {10, 5, 1}, {20, -5, 2}, {25, 0, 0}, {40, 10, 0}}, {1, 0, 0}, {0, 1, 0}),
        throughPoints({{0, 0, 0}, {3, 4, 0}}),
    };
    for (Spline s : cases) {
        ASSERT_TRUE(deriveControlPoints(s));
        ASSERT_EQ(s.controlPoints.size(), s.fitPoints.size() + 2);
        ASSERT_EQ(s.knots.size(), s.controlPoints.size() + 4);
        double chord = 0;
        for (std::size_t i = 0; i < s.fitPoints.size(); ++i) {
            if (i > 0)
                chord += distance(s.fitPoints[i - 1], s.fitPoints[i]);
            EXPECT_NEAR(s.knots[3 + i], chord, 1e-9);
            EXPECT_LT(distance(pointAt(s, chord), s.fitPoints[i]), 1e-9) << "fit point " << i;
        }
    }
}

TEST(SplineFit, EndsFollowTheirTangentsOrDoNotBend)
{
    // Along the given tangent the first control point lies a third of the
    // first knot span from the start, the last one likewise before the end.
    Spline tangents = throughPoints({{0, 0, 0}, {9, 0, 0}, {9, 12, 0}}, {0, 1, 0}, {1, 0, 0});
    ASSERT_TRUE(deriveControlPoints(tangents));
    EXPECT_LT(distance(tangents.controlPoints[1], {0, 3, 0}), 1e-9);
    EXPECT_LT(distance(tangents.controlPoints[3], {9 - 4, 12, 0}), 1e-9);

    // Without tangents, two points make a straight line with even control points.
    Spline straight = throughPoints({{0, 0, 0}, {6, 0, 0}});
    ASSERT_TRUE(deriveControlPoints(straight));
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_LT(distance(straight.controlPoints[i], {2.0 * double(i), 0, 0}), 1e-9);
}

TEST(SplineFit, NothingToDeriveLeavesTheSplineAsItIs)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Spline kept = throughPoints({{0, 0, 0}, {1, 1, 0}});
    kept.controlPoints = {{0, 0, 0}, {1, 1, 0}};
    Spline quadratic = throughPoints({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    quadratic.degree = 2;
    const Spline cases[] = {
        kept,
        quadratic,
        throughPoints({}),
        throughPoints({{5, 5, 0}, {5, 5, 0}, {5, 5, 0}}),
        throughPoints({{0, 0, 0}, {nan, 1, 0}}),
        throughPoints({{0, 0, 0}, {1, 1, 0}}, {nan, 0, 0}),
        throughPoints({{0, 0, 0}, {1e308, 1e308, 0}, {-1e308, -1e308, 0}}),
    };
    for (const Spline& c : cases) {
        Spline s = c;
        EXPECT_FALSE(deriveControlPoints(s));
        EXPECT_EQ(s.controlPoints, c.controlPoints);
        EXPECT_EQ(s.knots, c.knots);
    }
}

} // namespace
} // namespace cadhost::engine
