// Deterministic per-pixel sampling: every pixel draws from its own stream, seeded from the
// render seed and its coordinates, so the result depends neither on thread count nor order.
#pragma once

#include <cmath>
#include <cstdint>

namespace render {

inline std::uint64_t mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

class Sampler {
 public:
  Sampler(std::uint64_t seed, std::uint64_t frame, std::uint64_t x, std::uint64_t y)
      : state_(mix64(mix64(mix64(seed) ^ frame) ^ (x << 32 | y))),
        offset_u_(next()),
        offset_v_(next()) {}

  // Uniform in [0, 1).
  double next() {
    state_ += 0x9e3779b97f4a7c15ULL;
    return static_cast<double>(mix64(state_) >> 11) * 0x1.0p-53;
  }

  // The i-th point of a two-dimensional low-discrepancy (R2) sequence inside the pixel,
  // shifted by this pixel's random offset so neighbouring pixels do not share a pattern.
  void pixel_offset(int i, double& u, double& v) const {
    constexpr double kAlphaU = 0.7548776662466927;  // 1 / plastic number
    constexpr double kAlphaV = 0.5698402909980532;  // 1 / plastic number squared
    u = fraction(offset_u_ + kAlphaU * i);
    v = fraction(offset_v_ + kAlphaV * i);
  }

 private:
  static double fraction(double x) { return x - std::floor(x); }

  std::uint64_t state_;
  double offset_u_;
  double offset_v_;
};

}  // namespace render
