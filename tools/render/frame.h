// One frame of the cycle: the engine posed for its slot, lit, and rendered as a stereo pair.
#pragma once

#include "tools/render/engine_model.h"
#include "tools/render/image.h"
#include "tools/render/renderer.h"
#include "tools/render/studio.h"

namespace render {

struct FrameSettings {
  EngineSettings engine;
  StudioSettings studio;
  RenderSettings render;
  int slot_count = 24;
};

inline Image render_frame(const FrameSettings& settings, int slot) {
  Scene scene;
  build_engine(scene, settings.engine, pose_for_slot(slot, settings.slot_count));
  add_studio_lights(scene, settings.studio);
  return render_stereo(scene, settings.render, slot);
}

}  // namespace render
