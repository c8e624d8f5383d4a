// A half-line: origin plus a distance along a unit direction.
#pragma once

#include "tools/render/vec3.h"

namespace render {

struct Ray {
  Point3 origin;
  Vec3 direction;  // unit length

  constexpr Point3 at(double t) const { return origin + t * direction; }
};

}  // namespace render
