/*
 * Ray-traces a stereo pair into one image. render_stereo builds two cameras a small distance
 * either side of a centre eye and splits the width between them. Threads take rows from a shared
 * atomic counter. Each pixel averages several jittered rays. trace adds ambient light, direct
 * light with soft shadows sampled over each light's disc, and mirror bounces up to max_bounces.
 * encode then applies exposure and a 2.2 gamma to get bytes.
 */
#include "tools/render/renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "tools/render/camera.h"
#include "tools/render/sampler.h"

namespace render {

namespace {

constexpr double kSurfaceOffsetMm = 1e-4;  // keeps secondary rays off their own surface

// A point on the disc the light's sphere shows to p, from (u, v) in [0, 1)^2; spread over the
// disc, the samples give shadows soft edges.
Point3 sample_light(const Light& light, const Point3& p, double u, double v) {
  const Vec3 axis = unit(light.position_mm - p);
  // The disc lies across the direction to p, spanned by a and b.
  const Vec3 a = any_perpendicular(axis);
  const Vec3 b = cross(axis, a);
  // Taking sqrt(u) spreads the samples evenly over the disc's area rather than bunching them at
  // its centre.
  const double r = light.radius_mm * std::sqrt(u);
  const double phi = 2 * std::numbers::pi * v;
  return light.position_mm + r * std::cos(phi) * a + r * std::sin(phi) * b;
}

// sample is the index of the pixel sample; the light samples of every light at every depth
// follow it through their own stratified sequence.
Colour trace(const Scene& scene, const RenderSettings& settings, const Ray& ray, int depth,
             int sample, const Sampler& sampler) {
  const auto hit = scene.hit(ray, 0, 1e12);
  if (!hit) return {0, 0, 0};
  const Material& m = scene.material(hit->material);
  // The hit point is nudged along the normal so that shadow and mirror rays do not hit their own
  // surface again.
  const Point3 p = ray.at(hit->t) + kSurfaceOffsetMm * hit->normal;
  const Vec3& n = hit->normal;

  Colour colour = settings.ambient * m.albedo;
  const std::vector<Light>& lights = scene.lights();
  for (std::size_t i = 0; i < lights.size(); ++i) {
    const Light& light = lights[i];
    double u, v;
    // Pair 0 is reserved for the pixel jitter; light i at depth d uses 1 + d·lights + i, so with
    // two lights, light 0 at depth 1 uses pair 3.
    sampler.stratified(sample, 1 + depth * static_cast<int>(lights.size()) + static_cast<int>(i), u,
                       v);
    const Vec3 to_light = sample_light(light, p, u, v) - p;
    const double distance = to_light.length();
    const Vec3 l = to_light / distance;
    const double n_dot_l = dot(n, l);
    // Lights behind the surface add nothing; the shadow test stops at the sampled point, so shapes
    // beyond the light do not block it.
    if (n_dot_l <= 0 || scene.occluded({p, l}, 0, distance)) continue;
    // -ray.direction points toward the viewer, so this is the Blinn half vector.
    const Vec3 half_vector = unit(l - ray.direction);
    const double highlight =
        m.specular * std::pow(std::fmax(0.0, dot(n, half_vector)), m.shininess);
    colour += light.intensity * light.colour * (n_dot_l * m.albedo + Colour{1, 1, 1} * highlight);
  }
  if (depth < settings.max_bounces && m.reflectivity > 0) {
    const Colour mirrored =
        trace(scene, settings, {p, reflect(ray.direction, n)}, depth + 1, sample, sampler);
    // Mirrored light is tinted by the albedo, giving metals a coloured reflection.
    colour += m.reflectivity * m.albedo * mirrored;
  }
  return colour;
}

std::uint8_t encode(double linear) {
  // Clamped, then gamma encoded: a linear 0.5 becomes 0.73, which stores as 186.
  const double v = std::pow(std::clamp(linear, 0.0, 1.0), 1 / 2.2);
  return static_cast<std::uint8_t>(std::lround(v * 255));
}

}  // namespace

Image render_stereo(const Scene& scene, const RenderSettings& settings, int frame) {
  Image image(settings.width_px, settings.height_px);
  const int half_width = settings.width_px / 2;
  // Each half has its own aspect: 512 / 768 with the defaults.
  const double aspect = static_cast<double>(half_width) / settings.height_px;
  const double elevation = settings.camera_elevation_deg * std::numbers::pi / 180;
  const Vec3 up{0, 1, 0};
  const Vec3 back{0, std::sin(elevation), std::cos(elevation)};
  const Point3 centre_eye = settings.target_mm + settings.camera_distance_mm * back;
  // This works out to +x, so each eye sits 35 mm to the side of the centre eye with the default
  // separation.
  const Vec3 right = unit(cross(-back, up));
  const Vec3 offset = 0.5 * settings.eye_separation_mm * right;
  // Cross-eyed pair: the right eye's view goes on the left.
  const Camera views[2] = {
      Camera(centre_eye + offset, settings.target_mm, up, settings.vertical_fov_deg, aspect),
      Camera(centre_eye - offset, settings.target_mm, up, settings.vertical_fov_deg, aspect)};

  std::atomic<int> next_row{0};
  auto work = [&] {
    // Each row is claimed by exactly one thread and each pixel writes its own bytes, so the
    // workers never write the same memory.
    for (int y = next_row++; y < settings.height_px; y = next_row++) {
      for (int x = 0; x < settings.width_px; ++x) {
        const int half = x / half_width;
        const int local_x = x - half * half_width;
        // Seeding from frame, x and y makes the result the same whatever the thread count or row
        // order.
        Sampler sampler(settings.seed, static_cast<std::uint64_t>(frame), x, y);
        Colour sum;
        for (int s = 0; s < settings.samples_per_pixel; ++s) {
          double du, dv;
          sampler.stratified(s, 0, du, dv);
          const Ray ray =
              views[half].ray((local_x + du) / half_width, (y + dv) / settings.height_px);
          sum += trace(scene, settings, ray, 0, s, sampler);
        }
        // The mean of the samples, scaled by the exposure.
        const Colour c = settings.exposure / settings.samples_per_pixel * sum;
        std::uint8_t* out = image.pixel(x, y);
        out[0] = encode(c.x);
        out[1] = encode(c.y);
        out[2] = encode(c.z);
      }
    }
  };
  // hardware_concurrency may return 0, so at least one thread is used.
  const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
  const unsigned count = settings.threads > 0 ? static_cast<unsigned>(settings.threads) : hardware;
  std::vector<std::thread> workers;
  // The calling thread also works, so only count - 1 extra threads are started.
  for (unsigned i = 1; i < count; ++i) workers.emplace_back(work);
  work();
  for (std::thread& t : workers) t.join();
  return image;
}

}  // namespace render
