// Deterministic per-pixel sampling: every pixel has its own sequence offsets, hashed from the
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
      : base_(mix64(mix64(mix64(seed) ^ frame) ^ (x << 32 | y))) {}

  // The i-th point in [0, 1)^2 of a low-discrepancy (R2) sequence. Each dimension pair (the
  // pixel area, each light) shifts the sequence by its own offset for this pixel, so the
  // pairs do not correlate and neighbouring pixels do not share a pattern.
  void stratified(int i, int dimension_pair, double& u, double& v) const {
    constexpr double kAlphaU = 0.7548776662466927;  // 1 / plastic number
    constexpr double kAlphaV = 0.5698402909980532;  // 1 / plastic number squared
    const std::uint64_t key = mix64(base_ + static_cast<std::uint64_t>(dimension_pair) + 1);
    u = fraction(to_unit(key) + kAlphaU * i);
    v = fraction(to_unit(mix64(key)) + kAlphaV * i);
  }

 private:
  static double fraction(double x) { return x - std::floor(x); }
  static double to_unit(std::uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

  std::uint64_t base_;
};

}  // namespace render
