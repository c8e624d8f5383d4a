// Renders a stereo pair of a scene into one picture: two views side by side, each from an eye
// offset sideways from a centre eye, both aimed at the same target.
//
// The pair is for cross-eyed viewing: the left half shows the right eye's view and the right
// half the left eye's.
#pragma once

#include <cstdint>

#include "tools/render/image.h"
#include "tools/render/scene.h"

namespace render {

struct RenderSettings {
  int width_px = 1024;  // both halves together
  int height_px = 768;
  int samples_per_pixel = 32;
  double eye_separation_mm = 70;
  double camera_distance_mm = 1450;  // centre eye to target
  double camera_elevation_deg = 32;  // centre eye above the target's horizontal plane
  double vertical_fov_deg = 28.3;
  Point3 target_mm{0, 0, 0};
  double ambient = 0.05;  // light reaching every surface, as a share of its albedo
  int max_bounces = 1;    // mirror reflections followed
  double exposure = 1.0;  // scale applied before the display transfer curve
  std::uint64_t seed = 0x5a5a2024;
  int threads = 0;  // 0: one per hardware thread
};

// Fills the picture with the scene; frame feeds the per-pixel sampling seed.
Image render_stereo(const Scene& scene, const RenderSettings& settings, int frame);

}  // namespace render
