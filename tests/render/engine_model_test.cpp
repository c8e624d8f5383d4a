// The mechanism's kinematics: the slider-crank relation and the meshing of the two gears.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tools/render/engine_model.h"

namespace render {
namespace {

constexpr double kPi = std::numbers::pi;

// With r = 30 and l = 118, the pin is at 148 at angle 0, at 88 at a half turn, and at sqrt(118² −
// 30²) ≈ 114.12 at the quarter turns, where the rod spans the full crank radius sideways.
TEST(SliderCrank, WristPinHeightAtKeyAngles) {
  const double r = 30, l = 118;
  struct Case {
    double angle_rad;
    double height_mm;
  };
  for (const Case& c : {Case{0, l + r}, Case{kPi, l - r}, Case{kPi / 2, std::sqrt(l * l - r * r)},
                        Case{3 * kPi / 2, std::sqrt(l * l - r * r)}, Case{2 * kPi, l + r}}) {
    EXPECT_NEAR(wrist_pin_height_mm(r, l, c.angle_rad), c.height_mm, 1e-9) << c.angle_rad;
  }
}

TEST(SliderCrank, RodKeepsItsLengthThroughATurn) {
  const double r = 30, l = 118;
  for (int step = 0; step < 72; ++step) {
    const double a = 2 * kPi * step / 72;
    const double height = wrist_pin_height_mm(r, l, a);
    // The crank pin sits at (r cos a, −r sin a), so the offsets from it to the wrist pin must span
    // the rod's length at every one of the 72 steps.
    const double dy = height - r * std::cos(a), dz = -r * std::sin(a);
    EXPECT_NEAR(std::hypot(dy, dz), l, 1e-9) << a;
  }
}

// One step is 1/24 of a turn: shaft 0 must turn forward, shaft 1 back, each by the same amount.
TEST(Gears, ShaftsTurnOppositeWays) {
  const double step = 2 * kPi / 24;
  EXPECT_GT(shaft_angle_rad(0, step) - shaft_angle_rad(0, 0), 0);
  EXPECT_LT(shaft_angle_rad(1, step) - shaft_angle_rad(1, 0), 0);
  EXPECT_NEAR(shaft_angle_rad(0, step) - shaft_angle_rad(0, 0),
              shaft_angle_rad(1, 0) - shaft_angle_rad(1, step), 1e-12);
}

// Through a full turn no tooth of one gear runs into a tooth of the other: on the pitch
// circles, teeth of the two gears stay at least a tooth's thickness apart.
TEST(Gears, TeethStayInMesh) {
  const EngineSettings s;
  // Two equal gears meet halfway between their shafts; circular_pitch is the arc from one tooth to
  // the next on that circle.
  const double pitch_radius = s.shaft_separation_mm / 2;
  const double circular_pitch = 2 * kPi * pitch_radius / s.gear_teeth;
  for (int step = 0; step < 240; ++step) {
    const double crank = 2 * kPi * step / 240;
    double closest = 1e9;
    for (int a = 0; a < s.gear_teeth; ++a) {
      const double angle_a = gear_tooth_angle_rad(s, 0, a, crank);
      const double ya = pitch_radius * std::cos(angle_a);
      // Gear 0's centre is at z = −pitch_radius and gear 1's at +pitch_radius, both on y = 0.
      const double za = -pitch_radius + pitch_radius * std::sin(angle_a);
      for (int b = 0; b < s.gear_teeth; ++b) {
        const double angle_b = gear_tooth_angle_rad(s, 1, b, crank);
        const double yb = pitch_radius * std::cos(angle_b);
        const double zb = pitch_radius + pitch_radius * std::sin(angle_b);
        closest = std::fmin(closest, std::hypot(ya - yb, za - zb));
      }
    }
    EXPECT_GT(closest, 0.45 * circular_pitch) << "crank angle " << crank;
  }
}

// 24 slots make one turn, so each slot steps crank and yaw by 2π/24 = π/12, and the last slot
// wraps to the first.
TEST(Poses, SlotsTurnShaftsAndModelOnceAroundPerCycle) {
  const EnginePose first = pose_for_slot(0, 24), next = pose_for_slot(1, 24);
  const EnginePose last = pose_for_slot(23, 24);
  EXPECT_NEAR(next.crank_angle_rad - first.crank_angle_rad, kPi / 12, 1e-12);
  EXPECT_NEAR(next.yaw_rad - first.yaw_rad, kPi / 12, 1e-12);
  EXPECT_NEAR(first.crank_angle_rad + 2 * kPi - last.crank_angle_rad, kPi / 12, 1e-12);
  EXPECT_NEAR(first.yaw_rad + 2 * kPi - last.yaw_rad, kPi / 12, 1e-12);
}

}  // namespace
}  // namespace render
