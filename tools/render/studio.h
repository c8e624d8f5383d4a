// The lighting the engine is shown under: a warm key light above and left of the viewer and a
// cool, weaker fill light low on the right. The lights stay put while the model turns.
#pragma once

#include "tools/render/scene.h"

namespace render {

struct StudioSettings {
  Point3 key_light_mm{-800, 1100, 950};
  double key_light_radius_mm = 90;
  double key_light_intensity = 0.95;
  Point3 fill_light_mm{950, 250, 650};
  double fill_light_radius_mm = 140;
  double fill_light_intensity = 0.35;
};

inline void add_studio_lights(Scene& scene, const StudioSettings& s) {
  scene.add_light(
      {s.key_light_mm, s.key_light_radius_mm, {1.0, 0.95, 0.88}, s.key_light_intensity});
  scene.add_light(
      {s.fill_light_mm, s.fill_light_radius_mm, {0.82, 0.9, 1.0}, s.fill_light_intensity});
}

}  // namespace render
