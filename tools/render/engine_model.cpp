/*
 * Builds the two-shaft, eight-piston engine as cylinders and boxes in a Scene, posed by a crank
 * angle and a yaw. Helper functions place the parts in model millimetres. Builder moves each model
 * point so the pivot lands at the origin, turns it about the vertical axis, and adds the shape.
 * build_engine registers the materials first, because every part needs their indices, and calls
 * scene.finish() only after the last shape has been added. The exported angle functions are shared
 * by the crank pins, rods, pistons and gear teeth, so these parts stay in step at every pose.
 */
#include "tools/render/engine_model.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace render {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kThrows = 4;
constexpr double kGearGapMm = 24;       // shaft between the first web and the gear
constexpr double kShaftStubMm = 18;     // shaft beyond the gear and beyond the last web
constexpr double kGrooveDepthMm = 1.6;  // piston ring grooves
constexpr double kGrooveHeightMm = 2.4;

double throw_x_mm(const EngineSettings& s, int throw_index) {
  // Centres the four throws on x = 0: with 86 mm spacing, indices 0..3 give -129, -43, 43 and 129.
  return (throw_index - (kThrows - 1) / 2.0) * s.throw_spacing_mm;
}
double shaft_z_mm(const EngineSettings& s, int shaft) {
  return (shaft == 0 ? -0.5 : 0.5) * s.shaft_separation_mm;
}
double throw_half_span_mm(const EngineSettings& s) {
  // Half a crank pin plus one web: 13 + 9 = 22 mm with the defaults.
  return s.crank_pin_length_mm / 2 + s.web_thickness_mm;
}
double gear_x_mm(const EngineSettings& s) {
  // With the defaults: -129 - 22 - 24 - 11 = -186, so the gear's inner face sits 24 mm beyond
  // throw 0's outer web.
  return throw_x_mm(s, 0) - throw_half_span_mm(s) - kGearGapMm - s.gear_width_mm / 2;
}
// Extent of the model along the shafts, from the gear end to the free end.
double engine_min_x_mm(const EngineSettings& s) {
  // Defaults give -186 - 11 - 18 = -215 here and 129 + 22 + 18 = 169 for the maximum.
  return gear_x_mm(s) - s.gear_width_mm / 2 - kShaftStubMm;
}
double engine_max_x_mm(const EngineSettings& s) {
  return throw_x_mm(s, kThrows - 1) + throw_half_span_mm(s) + kShaftStubMm;
}
// Unit vector in the y-z plane at the given angle from +y.
Vec3 radial(double angle_rad) {
  // Angle 0 gives +y and pi/2 gives +z, matching the right-handed turn about +x.
  return {0, std::cos(angle_rad), std::sin(angle_rad)};
}

// Places model-space parts into the world, turned about the vertical line through pivot.
class Builder {
 public:
  // The sine and cosine of the yaw are computed once, because every placed point and axis reuses
  // them.
  Builder(Scene& scene, const Point3& pivot, double yaw_rad)
      : scene_(scene), pivot_(pivot), cos_(std::cos(yaw_rad)), sin_(std::sin(yaw_rad)) {}

  void cylinder(const Point3& a, const Point3& b, double outer, double inner, int material) {
    scene_.add(std::make_unique<Cylinder>(place(a), place(b), outer, inner, material));
  }
  // A box spanning half extents along x, along direction u in the y-z plane, and across u.
  void box(const Point3& centre, const Vec3& u, const Vec3& half_extent, int material) {
    const Vec3 x{1, 0, 0};
    // The third axis, x cross u, is (0, -u.z, u.y), which lies across u in the y-z plane;
    // half_extent is read in this order, so .y runs along u and .z across it.
    const Vec3 axes[3] = {turn(x), turn(u), turn(cross(x, u))};
    scene_.add(std::make_unique<Box>(place(centre), axes, half_extent, material));
  }

 private:
  Vec3 turn(const Vec3& v) const {
    // This is a rotation about y, so heights are kept and cylinders that stand upright stay
    // upright.
    return {v.x * cos_ + v.z * sin_, v.y, -v.x * sin_ + v.z * cos_};
  }
  // Points are shifted by the pivot before they are turned; directions go through turn alone,
  // because a shift does not apply to them.
  Point3 place(const Point3& p) const { return turn(p - pivot_); }

  Scene& scene_;
  Point3 pivot_;
  double cos_, sin_;
};

struct Materials {
  int steel, rod, piston, brass, sleeve;
};

// The braced list fills the Materials fields in declaration order, so each entry must stay in line
// with steel, rod, piston, brass, sleeve.
Materials add_materials(Scene& scene) {
  return {
      scene.add_material({{0.56, 0.58, 0.62}, 0.65, 60, 0.25}),
      scene.add_material({{0.42, 0.46, 0.56}, 0.7, 80, 0.3}),
      scene.add_material({{0.70, 0.70, 0.67}, 0.45, 30, 0.12}),
      scene.add_material({{0.80, 0.58, 0.22}, 0.7, 50, 0.25}),
      scene.add_material({{0.72, 0.38, 0.25}, 0.5, 40, 0.2}),
  };
}

void add_crankshaft(Builder& b, const EngineSettings& s, const Materials& m, int shaft,
                    double crank_angle_rad) {
  const double z = shaft_z_mm(s, shaft);
  const double half_pin = s.crank_pin_length_mm / 2;
  const double span = throw_half_span_mm(s);
  for (int i = 0; i < kThrows; ++i) {
    const double x = throw_x_mm(s, i);
    const Vec3 u = radial(throw_angle_rad(shaft, i, crank_angle_rad));
    const Point3 axis{x, 0, z};
    const Point3 pin = axis + s.crank_radius_mm * u;
    b.cylinder(pin - Vec3{half_pin, 0, 0}, pin + Vec3{half_pin, 0, 0}, s.crank_pin_radius_mm, 0,
               m.steel);
    for (const double side : {-1.0, 1.0}) {
      // Each web is centred just outside the pin end: x ± (13 + 4.5) = x ± 17.5 mm with the
      // defaults.
      const double web_x = x + side * (half_pin + s.web_thickness_mm / 2);
      const Vec3 half_web{s.web_thickness_mm / 2, 0, 0};
      const double back = s.counterweight_radius_mm / 2;
      // The web box runs along u from -back to +crank_radius: with 30 and 12 it is centred at 9
      // and has a half length of 21, so it spans -12 to 30.
      const Point3 web_centre = Point3{web_x, 0, z} + 0.5 * (s.crank_radius_mm - back) * u;
      b.box(web_centre, u,
            {s.web_thickness_mm / 2, 0.5 * (s.crank_radius_mm + back), s.web_half_width_mm},
            m.steel);
      // The rounded web ends are cylinders at the pin and at the counterweight lobe, both at the
      // web's x.
      const Point3 web_pin{web_x, pin.y, pin.z};
      b.cylinder(web_pin - half_web, web_pin + half_web, s.web_half_width_mm, 0, m.steel);
      const Point3 lobe = Point3{web_x, 0, z} - back * u;
      b.cylinder(lobe - half_web, lobe + half_web, s.counterweight_radius_mm, 0, m.steel);
    }
    // Each journal runs from this throw's outer web face to the next throw's near face (-107 to
    // -65 for throw 0); after the last throw it runs out by the stub length.
    const double journal_end =
        i + 1 < kThrows ? throw_x_mm(s, i + 1) - span : x + span + kShaftStubMm;
    b.cylinder({x + span, 0, z}, {journal_end, 0, z}, s.journal_radius_mm, 0, m.steel);
  }
  // This equals engine_min_x_mm, so the front journal passes through the gear and out beyond it.
  const double gear_start = gear_x_mm(s) - s.gear_width_mm / 2 - kShaftStubMm;
  b.cylinder({gear_start, 0, z}, {throw_x_mm(s, 0) - span, 0, z}, s.journal_radius_mm, 0, m.steel);
}

void add_piston_and_rod(Builder& b, const EngineSettings& s, const Materials& m, int shaft,
                        int throw_index, double crank_angle_rad) {
  const double x = throw_x_mm(s, throw_index);
  const double z = shaft_z_mm(s, shaft);
  const double angle = throw_angle_rad(shaft, throw_index, crank_angle_rad);
  const Point3 pin = Point3{x, 0, z} + s.crank_radius_mm * radial(angle);
  // The wrist pin stays on the cylinder axis (same x and z as the shaft) and only its height
  // changes.
  const Point3 wrist{x, wrist_pin_height_mm(s.crank_radius_mm, s.rod_length_mm, angle), z};

  // The pin-to-wrist distance is exactly rod_length_mm at every angle, by the slider-crank
  // relation, so a half length of rod_length/2 reaches both eye centres.
  const Vec3 along = unit(wrist - pin);
  b.box(0.5 * (pin + wrist), along,
        {s.rod_thickness_mm / 2, 0.5 * s.rod_length_mm, s.rod_width_mm / 2}, m.rod);
  // One millimetre shorter at each end than the pin: 26 gives a 24 mm eye that clears the webs.
  const Vec3 half_eye{s.crank_pin_length_mm / 2 - 1, 0, 0};
  // The big end is a ring whose bore equals the crank pin radius, so it wraps the pin.
  b.cylinder(pin - half_eye, pin + half_eye, s.big_end_radius_mm, s.crank_pin_radius_mm, m.rod);
  b.cylinder(wrist - half_eye, wrist + half_eye, s.small_end_radius_mm, 0, m.rod);

  // The piston, crown down to skirt, with three ring grooves below the top land.
  const double radius = s.bore_mm / 2 - 0.5;
  // Wrist height plus 34 mm with the defaults; the skirt then lies 58 mm lower.
  const double crown = wrist.y + s.piston_pin_to_crown_mm;
  const double skirt = crown - s.piston_height_mm;
  double top = crown;
  // The lands are 5, 3.5 and 3.5 mm, each followed by a 2.4 mm groove, which takes up 19.2 mm
  // below the crown; the skirt cylinder covers the remaining 38.8 mm.
  double land = 5;
  for (int groove = 0; groove < 3; ++groove) {
    b.cylinder({x, top - land, z}, {x, top, z}, radius, 0, m.piston);
    top -= land;
    // Grooves are the same cylinder cut 1.6 mm smaller in radius.
    b.cylinder({x, top - kGrooveHeightMm, z}, {x, top, z}, radius - kGrooveDepthMm, 0, m.piston);
    top -= kGrooveHeightMm;
    land = 3.5;
  }
  b.cylinder({x, skirt, z}, {x, top, z}, radius, 0, m.piston);
}

// Two bands per cylinder mark the bore at the top and the bottom of the piston's travel.
void add_sleeve_rings(Builder& b, const EngineSettings& s, const Materials& m, int shaft,
                      int throw_index) {
  const double x = throw_x_mm(s, throw_index);
  const double z = shaft_z_mm(s, shaft);
  // The bands clear the bore by 0.8 mm: 32.8 against the piston's 31.5 mm radius.
  const double inner = s.bore_mm / 2 + 0.8;
  // At top dead centre the wrist is at rod + crank = 162, so the crown is at 196; at bottom dead
  // centre it is 60 mm lower, at 136.
  const double top_dead_crown = s.rod_length_mm + s.crank_radius_mm + s.piston_pin_to_crown_mm;
  const double bottom_dead_crown = top_dead_crown - 2 * s.crank_radius_mm;
  // Each band hangs down from ring_top: one starts 3 mm above the highest crown, the other 8 mm
  // below the lowest.
  for (const double ring_top : {top_dead_crown + 3, bottom_dead_crown - 8}) {
    b.cylinder({x, ring_top - s.sleeve_ring_height_mm, z}, {x, ring_top, z},
               inner + s.sleeve_ring_wall_mm, inner, m.sleeve);
  }
}

void add_gear(Builder& b, const EngineSettings& s, const Materials& m, int shaft,
              double crank_angle_rad) {
  const double x = gear_x_mm(s);
  const double z = shaft_z_mm(s, shaft);
  // A pitch radius of half the shaft separation (75 mm) makes the two pitch circles touch midway
  // at z = 0.
  const double pitch = s.shaft_separation_mm / 2;
  const double root = pitch - s.gear_dedendum_mm;
  // With the defaults the root is 68, the rim's inner edge 61 and the hub 19 mm.
  const double rim_inner = root - 7;
  const double hub = s.journal_radius_mm + 8;
  const Vec3 half_width{s.gear_width_mm / 2, 0, 0};
  const Point3 centre{x, 0, z};

  b.cylinder(centre - half_width, centre + half_width, root, rim_inner, m.brass);
  // The hub is 1.3 times the rim width (28.6 mm against 22), so it stands proud on both faces.
  b.cylinder(centre - 1.3 * half_width, centre + 1.3 * half_width, hub, 0, m.brass);
  // A 14 mm tooth centred at 75 + 6 - 7 = 74 spans 67 to 81, sinking 1 mm into the rim below the
  // root so no gap shows.
  const double tooth_depth = s.gear_addendum_mm + s.gear_dedendum_mm + 1;
  // 0.44 of the circular pitch: 2π·75/26 ≈ 18.1 mm, giving teeth about 8 mm thick.
  const double tooth_thickness = 0.44 * 2 * kPi * pitch / s.gear_teeth;
  for (int k = 0; k < s.gear_teeth; ++k) {
    const Vec3 u = radial(gear_tooth_angle_rad(s, shaft, k, crank_angle_rad));
    b.box(centre + (pitch + s.gear_addendum_mm - tooth_depth / 2) * u, u,
          {s.gear_width_mm / 2, tooth_depth / 2, tooth_thickness / 2}, m.brass);
  }
  const double shaft_angle = shaft_angle_rad(shaft, crank_angle_rad);
  for (int k = 0; k < s.gear_spokes; ++k) {
    // Spokes turn with the shaft and are evenly spaced; their phase does not depend on the tooth
    // phase.
    const Vec3 u = radial(shaft_angle + 2 * kPi * k / s.gear_spokes);
    // A spoke is centred between hub and rim with half length (61 - 19)/2 + 2 = 23, so it overlaps
    // each of them by 2 mm.
    b.box(centre + 0.5 * (hub + rim_inner) * u, u,
          {0.3 * s.gear_width_mm, 0.5 * (rim_inner - hub) + 2, 5}, m.brass);
  }
}

}  // namespace

EnginePose pose_for_slot(int slot, int slot_count) {
  // The yaw and the crank share one angle: slot 6 of 24 gives pi/2 for both.
  const double turn = 2 * kPi * slot / slot_count;
  return {turn, turn};
}

double wrist_pin_height_mm(double crank_radius_mm, double rod_length_mm, double throw_angle_rad) {
  const double sideways = crank_radius_mm * std::sin(throw_angle_rad);
  // At angle 0 this is 30 + 132 = 162; at pi it is -30 + 132 = 102, a 60 mm stroke.
  return crank_radius_mm * std::cos(throw_angle_rad) +
         std::sqrt(rod_length_mm * rod_length_mm - sideways * sideways);
}

double shaft_angle_rad(int shaft, double crank_angle_rad) {
  // Shaft 1 turns the opposite way at the same rate, as two meshing gears of equal size do.
  return shaft == 0 ? crank_angle_rad : -crank_angle_rad;
}

double throw_angle_rad(int shaft, int throw_index, double crank_angle_rad) {
  // Throws 1 and 2 sit half a turn from 0 and 3; shaft 1 adds a quarter turn on top.
  const double flat_four = (throw_index == 1 || throw_index == 2) ? kPi : 0;
  const double bank = shaft == 0 ? 0 : kPi / 2;
  return shaft_angle_rad(shaft, crank_angle_rad) + flat_four + bank;
}

// Gear 0 has a tooth pointing at gear 1 (+z, a quarter turn from +y) when the crank angle is
// zero, and gear 1 a gap pointing back at gear 0; turning in opposite directions at one speed,
// the pitch circles roll on each other and the teeth stay in mesh.
double gear_tooth_angle_rad(const EngineSettings& s, int shaft, int tooth, double crank_angle_rad) {
  const double pitch_angle = 2 * kPi / s.gear_teeth;
  // With 26 teeth the pitch angle is about 0.242 rad; shaft 1 is offset by half of that, so a gap
  // faces shaft 0.
  const double zero = shaft == 0 ? kPi / 2 : -kPi / 2 + pitch_angle / 2;
  return shaft_angle_rad(shaft, crank_angle_rad) + zero + tooth * pitch_angle;
}

void build_engine(Scene& scene, const EngineSettings& s, const EnginePose& pose) {
  const Materials materials = add_materials(scene);
  // The bottom is the lowest gear tip (-81 mm) and the top is the upper sleeve band (199 mm), so
  // the pivot sits at y = 59 and, from -215..169, at x = -23.
  const double bottom = -(s.shaft_separation_mm / 2 + s.gear_addendum_mm);
  const double top = s.rod_length_mm + s.crank_radius_mm + s.piston_pin_to_crown_mm + 3;
  const Point3 pivot{0.5 * (engine_min_x_mm(s) + engine_max_x_mm(s)), 0.5 * (bottom + top), 0};
  Builder builder(scene, pivot, pose.yaw_rad);
  for (int shaft = 0; shaft < 2; ++shaft) {
    add_crankshaft(builder, s, materials, shaft, pose.crank_angle_rad);
    add_gear(builder, s, materials, shaft, pose.crank_angle_rad);
    for (int i = 0; i < kThrows; ++i) {
      add_piston_and_rod(builder, s, materials, shaft, i, pose.crank_angle_rad);
      add_sleeve_rings(builder, s, materials, shaft, i);
    }
  }
  // Must follow the last add, because finish builds the hierarchy that hit and occluded traverse.
  scene.finish();
}

}  // namespace render
