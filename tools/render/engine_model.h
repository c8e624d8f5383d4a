// The eight-piston engine: two parallel four-throw crankshafts joined at one end by a pair of
// meshing spur gears, each throw driving a connecting rod and a piston in an open sleeve.
//
// Model coordinates, in millimetres: x runs along the shafts, y is up, z runs across them.
// Shaft 0 lies at z = -shaft_separation_mm / 2, shaft 1 at +shaft_separation_mm / 2, both at
// y = 0. Angles turn right-handed about +x and are measured from +y.
#pragma once

#include "tools/render/scene.h"

namespace render {

struct EngineSettings {
  double crank_radius_mm = 30;
  double rod_length_mm = 132;
  double bore_mm = 64;
  double piston_height_mm = 58;
  double piston_pin_to_crown_mm = 34;  // the piston's top above its wrist pin
  double throw_spacing_mm = 86;
  double shaft_separation_mm = 150;  // also the pitch diameter of each gear
  double journal_radius_mm = 11;
  double crank_pin_radius_mm = 10;
  double crank_pin_length_mm = 26;
  double web_thickness_mm = 9;
  double web_half_width_mm = 15;
  double counterweight_radius_mm = 24;
  double rod_width_mm = 14;
  double rod_thickness_mm = 11;
  double big_end_radius_mm = 18;
  double small_end_radius_mm = 11;
  double sleeve_ring_height_mm = 7;
  double sleeve_ring_wall_mm = 5;
  int gear_teeth = 26;
  double gear_width_mm = 22;
  double gear_addendum_mm = 6;
  double gear_dedendum_mm = 7;
  int gear_spokes = 5;
};

// Where the model stands and how far its parts have turned.
struct EnginePose {
  double crank_angle_rad = 0;  // shaft 0's angle; shaft 1 turns the other way
  double yaw_rad = 0;          // the whole model's turn about the vertical axis
};

// Slot i of n: the shafts and the model have each turned i / n of a full turn.
EnginePose pose_for_slot(int slot, int slot_count);

// Height of the wrist pin above the shaft axis for a throw at the given angle from the
// cylinder axis: the slider-crank relation.
double wrist_pin_height_mm(double crank_radius_mm, double rod_length_mm, double throw_angle_rad);

// Angle of shaft 0 or 1 when shaft 0 stands at crank_angle_rad (the gears are 1:1).
double shaft_angle_rad(int shaft, double crank_angle_rad);

// Angle of throw 0..3 of a shaft; each shaft is a flat four (0, 180, 180, 0 degrees), shaft 1
// a quarter turn behind shaft 0 so the eight pistons share the cycle evenly.
double throw_angle_rad(int shaft, int throw_index, double crank_angle_rad);

// Angle of the centre line of tooth k of the gear on the given shaft.
double gear_tooth_angle_rad(const EngineSettings& settings, int shaft, int tooth,
                            double crank_angle_rad);

// Adds the engine's shapes and materials, turned by pose.yaw_rad about the vertical line
// through the model's middle, with that middle at the world origin.
void build_engine(Scene& scene, const EngineSettings& settings, const EnginePose& pose);

}  // namespace render
