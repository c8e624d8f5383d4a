// Surface finishes and the lights that fall on them.
#pragma once

#include "tools/render/vec3.h"

namespace render {

// Blinn-Phong metal: a coloured diffuse part, a white highlight and a weak mirror term.
struct Material {
  Colour albedo;              // diffuse colour, linear RGB 0..1
  double specular = 0.5;      // highlight strength
  double shininess = 40;      // Blinn-Phong exponent
  double reflectivity = 0.2;  // share of the mirrored ray in the result
};

// A spherical light: a soft-edged shadow comes from sampling points on its sphere.
struct Light {
  Point3 position_mm;
  double radius_mm = 0;
  Colour colour{1, 1, 1};
  double intensity = 1;  // scale of the light at every distance (no fall-off)
};

}  // namespace render
