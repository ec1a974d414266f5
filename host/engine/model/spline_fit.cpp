#include "model/spline_fit.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace cadhost::engine {

namespace {

constexpr int kDegree = 3;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool given(const Vec3& v) { return v.x != 0.0 || v.y != 0.0 || v.z != 0.0; }

// The derivative of order `order` of basis function i of the given degree at
// u (Cox and de Boor); the last knot belongs to the last span.
double basis(const std::vector<double>& knots, int degree, std::size_t i, double u, int order)
{
    if (order == 0 && degree == 0) {
        const bool last = u == knots.back() && knots[i] < u && knots[i + 1] == knots.back();
        return (knots[i] <= u && u < knots[i + 1]) || last ? 1.0 : 0.0;
    }
    const double left = knots[i + std::size_t(degree)] - knots[i];
    const double right = knots[i + std::size_t(degree) + 1] - knots[i + 1];
    double value = 0.0;
    if (order == 0) {
        if (left > 0)
            value += (u - knots[i]) / left * basis(knots, degree - 1, i, u, 0);
        if (right > 0)
            value += (knots[i + std::size_t(degree) + 1] - u) / right * basis(knots, degree - 1, i + 1, u, 0);
    } else {
        if (left > 0)
            value += degree / left * basis(knots, degree - 1, i, u, order - 1);
        if (right > 0)
            value -= degree / right * basis(knots, degree - 1, i + 1, u, order - 1);
    }
    return value;
}

// A system whose row r has its only non-zero entries in columns r - 1 to
// r + 1, solved by elimination with row exchanges (which may add an entry
// at r + 2). Returns false when it is singular.
struct TridiagonalSystem {
    std::vector<std::array<double, 4>> rows; // columns r - 1 .. r + 2
    std::vector<Vec3> right;

    bool solve(std::vector<Vec3>& out)
    {
        const std::size_t n = rows.size();
        auto at = [&](std::size_t r, std::size_t c) -> double& { return rows[r][c + 1 - r]; };
        auto add = [](Vec3 a, Vec3 b, double f) { return Vec3{a.x + f * b.x, a.y + f * b.y, a.z + f * b.z}; };
        for (std::size_t c = 0; c < n; ++c) {
            // Only the next row can hold this column besides the diagonal.
            if (c + 1 < n && std::fabs(at(c + 1, c)) > std::fabs(at(c, c))) {
                // Exchange rows c and c + 1 over columns c .. c + 2.
                for (std::size_t k = c; k <= std::min(c + 2, n - 1); ++k)
                    std::swap(at(c, k), at(c + 1, k));
                std::swap(right[c], right[c + 1]);
            }
            const double pivot = at(c, c);
            if (!(std::fabs(pivot) > 1e-300))
                return false;
            if (c + 1 < n) {
                const double f = -at(c + 1, c) / pivot;
                for (std::size_t k = c; k <= std::min(c + 2, n - 1); ++k)
                    at(c + 1, k) += f * at(c, k);
                right[c + 1] = add(right[c + 1], right[c], f);
            }
        }
        out.assign(n, Vec3{});
        for (std::size_t r = n; r-- > 0;) {
            Vec3 v = right[r];
            for (std::size_t k = r + 1; k <= std::min(r + 2, n - 1); ++k)
                v = add(v, out[k], -at(r, k));
            const double d = at(r, r);
            out[r] = Vec3{v.x / d, v.y / d, v.z / d};
        }
        return true;
    }
};

} // namespace

bool deriveControlPoints(Spline& s)
{
    if (!s.controlPoints.empty() || s.degree != kDegree)
        return false;
    // Repeated points would repeat knots; they add nothing to the curve.
    std::vector<Vec3> points;
    for (const Vec3& p : s.fitPoints) {
        if (!finite(p))
            return false;
        if (points.empty() || p != points.back())
            points.push_back(p);
    }
    if (points.size() < 2 || !finite(s.startTangent) || !finite(s.endTangent))
        return false;

    const std::size_t n = points.size();
    std::vector<double> at{0.0};
    for (std::size_t i = 1; i < n; ++i) {
        const Vec3& a = points[i - 1];
        const Vec3& b = points[i];
        at.push_back(at.back() + std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                                           (b.z - a.z) * (b.z - a.z)));
    }
    if (!std::isfinite(at.back()))
        return false;
    std::vector<double> knots(kDegree + 1, 0.0);
    knots.insert(knots.end(), at.begin() + 1, at.end() - 1);
    knots.insert(knots.end(), kDegree + 1, at.back());

    // Unknowns: n + 2 control points. Rows: the first point, the start
    // condition, the inner points, the end condition, the last point.
    const std::size_t m = n + 2;
    TridiagonalSystem system;
    system.rows.assign(m, {0.0, 0.0, 0.0, 0.0});
    system.right.assign(m, Vec3{});
    auto setRow = [&](std::size_t r, double u, int order, Vec3 value) {
        for (std::size_t c = (r == 0 ? 0 : r - 1); c <= std::min(r + 1, m - 1); ++c)
            system.rows[r][c + 1 - r] = basis(knots, kDegree, c, u, order);
        system.right[r] = value;
    };
    setRow(0, at.front(), 0, points.front());
    setRow(1, at.front(), given(s.startTangent) ? 1 : 2, given(s.startTangent) ? s.startTangent : Vec3{});
    for (std::size_t k = 1; k + 1 < n; ++k)
        setRow(k + 1, at[k], 0, points[k]);
    setRow(m - 2, at.back(), given(s.endTangent) ? 1 : 2, given(s.endTangent) ? s.endTangent : Vec3{});
    setRow(m - 1, at.back(), 0, points.back());

    std::vector<Vec3> control;
    if (!system.solve(control))
        return false;
    for (const Vec3& p : control)
        if (!finite(p))
            return false;
    s.knots = std::move(knots);
    s.controlPoints = std::move(control);
    s.weights.clear();
    return true;
}

} // namespace cadhost::engine
