// Solid primitives the engine is built from: capped cylinders (optionally bored through, which
// makes rings, eyes and sleeves) and oriented boxes.
#pragma once

#include <optional>

#include "tools/render/ray.h"
#include "tools/render/vec3.h"

namespace render {

struct Aabb {
  Point3 lo{1e300, 1e300, 1e300};
  Point3 hi{-1e300, -1e300, -1e300};

  void grow(const Point3& p) {
    lo = min(lo, p);
    hi = max(hi, p);
  }
  void grow(const Aabb& b) {
    lo = min(lo, b.lo);
    hi = max(hi, b.hi);
  }
  Point3 centre() const { return 0.5 * (lo + hi); }
  // Whether the ray meets the box anywhere in (t_min, t_max).
  bool hit(const Ray& ray, const Vec3& inverse_direction, double t_min, double t_max) const;
};

struct Hit {
  double t = 0;
  Vec3 normal;  // unit length, facing against the ray
  int material = 0;
};

class Shape {
 public:
  virtual ~Shape() = default;
  virtual std::optional<Hit> hit(const Ray& ray, double t_min, double t_max) const = 0;
  virtual Aabb bounds() const = 0;
};

// A cylinder from base to base + axis * length with the given outer radius; an inner radius
// above zero bores it through, leaving a tube with flat annular ends.
class Cylinder : public Shape {
 public:
  Cylinder(const Point3& base, const Point3& top, double outer_radius, double inner_radius,
           int material);
  std::optional<Hit> hit(const Ray& ray, double t_min, double t_max) const override;
  Aabb bounds() const override;

 private:
  Point3 base_;
  Vec3 axis_;  // unit length
  double length_;
  double outer_radius_;
  double inner_radius_;
  int material_;
};

// A box with the given centre, three orthonormal axes and half extents along them.
class Box : public Shape {
 public:
  Box(const Point3& centre, const Vec3 (&axes)[3], const Vec3& half_extent, int material);
  std::optional<Hit> hit(const Ray& ray, double t_min, double t_max) const override;
  Aabb bounds() const override;

 private:
  Point3 centre_;
  Vec3 axes_[3];
  Vec3 half_extent_;
  int material_;
};

}  // namespace render
