// Three-component vector used for points, directions and linear RGB colours.
#pragma once

#include <cmath>

namespace render {

// The three doubles start at zero, so a default Vec3 is the origin.
struct Vec3 {
  double x = 0, y = 0, z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(const Vec3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  // Index 0 gives x, 1 gives y, and any other value gives z.
  constexpr double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }

  double length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr double length_squared() const { return x * x + y * y + z * z; }
};

constexpr Vec3 operator+(const Vec3& a, const Vec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vec3 operator-(const Vec3& a, const Vec3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
// Component-wise product, distinct from dot and cross.
constexpr Vec3 operator*(const Vec3& a, const Vec3& b) {
  return {a.x * b.x, a.y * b.y, a.z * b.z};
}
constexpr Vec3 operator*(const Vec3& v, double s) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vec3 operator*(double s, const Vec3& v) {
  return v * s;
}
constexpr Vec3 operator/(const Vec3& v, double s) {
  return {v.x / s, v.y / s, v.z / s};
}

constexpr double dot(const Vec3& a, const Vec3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector divides by zero length; under IEEE arithmetic this gives NaN components.
inline Vec3 unit(const Vec3& v) {
  return v / v.length();
}

// Mirror direction d about the surface normal n (n of unit length).
constexpr Vec3 reflect(const Vec3& d, const Vec3& n) {
  // Example: d (1,-1,0), n (0,1,0): dot is -1, so d+2n gives (1,1,0).
  return d - 2 * dot(d, n) * n;
}

// Component-wise fmin; where one input is NaN, fmin returns the other.
inline Vec3 min(const Vec3& a, const Vec3& b) {
  return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
}
inline Vec3 max(const Vec3& a, const Vec3& b) {
  return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
}

// Any unit vector perpendicular to the unit vector n.
inline Vec3 any_perpendicular(const Vec3& n) {
  // The helper axis is kept far from parallel to n, so the cross product is not near zero.
  // Example: n (1,0,0) takes helper (0,1,0) and gives (0,0,1).
  const Vec3 helper = std::fabs(n.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  return unit(cross(n, helper));
}

using Point3 = Vec3;
using Colour = Vec3;

}  // namespace render
