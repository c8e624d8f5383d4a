/*
 * Ray intersection and bounding boxes for two solid shapes, plus the slab test for axis-aligned
 * boxes. Each shape's hit gathers candidate ray parameters and passes them to a Nearest, which
 * keeps the closest one inside (t_min, t_max). facing then turns that result into a Hit whose
 * normal points against the ray. bounds() returns an Aabb that encloses the shape.
 */
#include "tools/render/shapes.h"

#include <cmath>
#include <utility>

namespace render {

// Slab test that narrows [t_min, t_max] to where the ray lies between each axis's lo and hi
// planes. inverse_direction must hold 1/direction per component. Example: origin x 0, direction x
// 1, lo.x 2, hi.x 5 gives t0 2 and t1 5.
bool Aabb::hit(const Ray& ray, const Vec3& inverse_direction, double t_min, double t_max) const {
  for (int axis = 0; axis < 3; ++axis) {
    double t0 = (lo[axis] - ray.origin[axis]) * inverse_direction[axis];
    double t1 = (hi[axis] - ray.origin[axis]) * inverse_direction[axis];
    // A negative direction component reaches the hi plane first, so the swap keeps t0 as the entry
    // parameter.
    if (t0 > t1) std::swap(t0, t1);
    t_min = std::fmax(t0, t_min);
    t_max = std::fmin(t1, t_max);
    // The ray has left one slab before entering another, so the interval is empty.
    if (t_max < t_min) return false;
  }
  return true;
}

namespace {

// Keeps the nearest candidate hit inside (t_min, best).
struct Nearest {
  // Starts at t_max, so only hits nearer than t_max are accepted.
  double best;
  Vec3 normal;
  bool found = false;

  // Both bounds are strict, so a t equal to t_min or to the current best is refused and the first
  // of equal candidates wins.
  void offer(double t, double t_min, const Vec3& n) {
    if (t > t_min && t < best) {
      best = t;
      normal = n;
      found = true;
    }
  }
};

std::optional<Hit> facing(const Nearest& nearest, const Vec3& direction, int material) {
  if (!nearest.found) return std::nullopt;
  // The normal is flipped when needed so that its dot product with the ray direction is never
  // positive.
  const Vec3 n = dot(nearest.normal, direction) > 0 ? -nearest.normal : nearest.normal;
  return Hit{nearest.best, n, material};
}

}  // namespace

Cylinder::Cylinder(const Point3& base, const Point3& top, double outer_radius, double inner_radius,
                   int material)
    : base_(base),
      axis_(unit(top - base)),
      length_((top - base).length()),
      outer_radius_(outer_radius),
      inner_radius_(inner_radius),
      material_(material) {}

// Splits the origin offset and the direction into parts along the axis and across it, then solves
// the across part for the walls and the along part for the end caps.
std::optional<Hit> Cylinder::hit(const Ray& ray, double t_min, double t_max) const {
  const Vec3 w = ray.origin - base_;
  const double w_axial = dot(w, axis_);
  const double d_axial = dot(ray.direction, axis_);
  const Vec3 w_radial = w - w_axial * axis_;
  const Vec3 d_radial = ray.direction - d_axial * axis_;
  // a is zero for a ray parallel to the axis; the walls are then skipped.
  const double a = d_radial.length_squared();
  const double half_b = dot(w_radial, d_radial);
  const double w_radial_squared = w_radial.length_squared();

  Nearest nearest{t_max, {}};
  auto wall = [&](double radius, double sign) {
    if (a < 1e-18) return;
    // Example: w_radial (3,0,0), d_radial (-1,0,0), radius 1 gives a 1, half_b -3, discriminant
    // 9-8=1, and roots t 2 and t 4.
    const double discriminant = half_b * half_b - a * (w_radial_squared - radius * radius);
    if (discriminant < 0) return;
    const double root = std::sqrt(discriminant);
    for (const double t : {(-half_b - root) / a, (-half_b + root) / a}) {
      const double axial = w_axial + t * d_axial;
      if (axial >= 0 && axial <= length_) {
        // The radial offset divided by the radius is unit length; sign -1 makes the bore's normal
        // point toward the axis.
        nearest.offer(t, t_min, sign * (w_radial + t * d_radial) / radius);
      }
    }
  };
  wall(outer_radius_, 1.0);
  if (inner_radius_ > 0) wall(inner_radius_, -1.0);

  // Solving a cap plane divides by d_axial, so cap planes are not solved when d_axial is near
  // zero.
  if (std::fabs(d_axial) > 1e-12) {
    for (const double cap : {0.0, length_}) {
      const double t = (cap - w_axial) / d_axial;
      const double r2 = (w_radial + t * d_radial).length_squared();
      // With inner_radius_ 0 the lower bound always holds, so the cap is a full disc.
      if (r2 <= outer_radius_ * outer_radius_ && r2 >= inner_radius_ * inner_radius_) {
        nearest.offer(t, t_min, cap == 0.0 ? -axis_ : axis_);
      }
    }
  }
  return facing(nearest, ray.direction, material_);
}

// An end disc of radius r perpendicular to unit axis a reaches r*sqrt(1-a_i²) along coordinate i.
// For an axis along z, reach is (r,r,0). fmax stops rounding from giving a negative square root.
Aabb Cylinder::bounds() const {
  const Vec3 reach{outer_radius_ * std::sqrt(std::fmax(0.0, 1 - axis_.x * axis_.x)),
                   outer_radius_ * std::sqrt(std::fmax(0.0, 1 - axis_.y * axis_.y)),
                   outer_radius_ * std::sqrt(std::fmax(0.0, 1 - axis_.z * axis_.z))};
  const Point3 top = base_ + length_ * axis_;
  Aabb box;
  box.grow(base_ - reach);
  box.grow(base_ + reach);
  box.grow(top - reach);
  box.grow(top + reach);
  return box;
}

Box::Box(const Point3& centre, const Vec3 (&axes)[3], const Vec3& half_extent, int material)
    : centre_(centre),
      axes_{axes[0], axes[1], axes[2]},
      half_extent_(half_extent),
      material_(material) {}

// Slab test in the box's own frame, which also records the axis that set the entry and the exit.
std::optional<Hit> Box::hit(const Ray& ray, double t_min, double t_max) const {
  const Vec3 w = ray.origin - centre_;
  double enter = -1e300, leave = 1e300;
  int enter_axis = 0, leave_axis = 0;
  for (int i = 0; i < 3; ++i) {
    const double o = dot(w, axes_[i]);
    const double d = dot(ray.direction, axes_[i]);
    const double half = half_extent_[i];
    // A ray parallel to a slab stays on one side of it, so o alone decides miss or pass.
    if (std::fabs(d) < 1e-15) {
      if (std::fabs(o) > half) return std::nullopt;
      continue;
    }
    double t0 = (-half - o) / d, t1 = (half - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) enter = t0, enter_axis = i;
    if (t1 < leave) leave = t1, leave_axis = i;
    if (leave < enter) return std::nullopt;
  }
  Nearest nearest{t_max, {}};
  nearest.offer(enter, t_min, axes_[enter_axis]);
  // The exit face is used only when the entry is refused, for example when the ray starts inside
  // the box.
  if (!nearest.found) nearest.offer(leave, t_min, axes_[leave_axis]);
  return facing(nearest, ray.direction, material_);
}

Aabb Box::bounds() const {
  Aabb box;
  // Bit i of corner picks the sign along axes_[i]; corner 5 (binary 101) is +axis0, -axis1,
  // +axis2.
  for (int corner = 0; corner < 8; ++corner) {
    Point3 p = centre_;
    for (int i = 0; i < 3; ++i) {
      p += ((corner >> i) & 1 ? 1.0 : -1.0) * half_extent_[i] * axes_[i];
    }
    box.grow(p);
  }
  return box;
}

}  // namespace render
