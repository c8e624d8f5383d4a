// A pinhole camera aimed at a target point.
#pragma once

#include <cmath>
#include <numbers>

#include "tools/render/ray.h"

namespace render {

class Camera {
 public:
  // aspect is width over height of the picture the camera fills.
  Camera(const Point3& eye, const Point3& target, const Vec3& up, double vertical_fov_deg,
         double aspect)
      : eye_(eye) {
    const Vec3 forward = unit(target - eye);
    const Vec3 right = unit(cross(forward, up));
    const Vec3 true_up = cross(right, forward);
    const double half_height = std::tan(vertical_fov_deg * std::numbers::pi / 360);
    const double half_width = half_height * aspect;
    top_left_ = forward - half_width * right + half_height * true_up;
    across_ = 2 * half_width * right;
    down_ = -2 * half_height * true_up;
  }

  // u runs 0..1 from the left edge to the right, v 0..1 from the top edge to the bottom.
  Ray ray(double u, double v) const { return {eye_, unit(top_left_ + u * across_ + v * down_)}; }

 private:
  Point3 eye_;
  Vec3 top_left_;
  Vec3 across_;
  Vec3 down_;
};

}  // namespace render
