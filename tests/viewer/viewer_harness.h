#pragma once
// Runs QuarvelZ5 through the real form runtime over the scripted platform. A script is a list
// of event batches: the first activates the window, the next 23 are the gathering's yields,
// and each one after is the yield at the end of one pass of the display loop.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "runtime/form.h"
#include "runtime/form_runtime.h"
#include "runtime/scripted_platform.h"
#include "runtime/variant.h"
#include "tests/support/stand_in_viewer.h"
#include "viewer/quarvel_z5.h"

using runtime::Variant;
using Batch = runtime::ScriptedPlatform::Batch;

inline Variant I(std::int16_t value) {
  return Variant::integer(value);
}
inline Variant L(std::int32_t value) {
  return Variant::long_integer(value);
}
inline Variant F(float value) {
  return Variant::single(value);
}

// The fields of one run state.
struct RunState {
  Variant n, m, mm;
  bool operator==(const RunState& other) const;
};
std::ostream& operator<<(std::ostream& out, const RunState& state);

// The runtime's services, passed on, keeping the count of every counted loop: the viewer's
// only one is FrameDelay's, once per pass.
class CountingServices : public runtime::FormServices {
 public:
  explicit CountingServices(runtime::FormServices& services) : services_(services) {}

  runtime::PictureRef image_picture(std::string_view control_name) override;
  runtime::CallResult put_picture(runtime::PictureRef picture) override;
  void pump_events() override;
  runtime::CallResult clear_window() override;
  [[noreturn]] void end_program() override;
  std::int64_t counted_loop(const Variant& start, const Variant& step, Variant end) override;

  std::vector<std::int64_t> counts;

 private:
  runtime::FormServices& services_;
};

class ViewerHarness {
 public:
  ViewerHarness();

  // Activates the window; `yields` go to the first of the gathering's 23 yields, the rest get
  // none.
  void gather(std::vector<Batch> yields = {});
  // As gather(), then a first pass whose yield moves the pointer to the top-left pixel, so
  // that every later pass counts once instead of a million times.
  void fast_start(std::vector<Batch> yields = {});
  void then(Batch batch) { platform.add_batch(std::move(batch)); }

  // Runs until the script ends (-1) or the program ends (its status). Runtime errors pass.
  int run();

  // The frame of each picture put on the surface, in order: the gathering's frame 0 first,
  // then one per pass.
  std::vector<int> shown_frames() const;
  // The frame each pass showed, pass 1 first.
  std::vector<int> pass_frames() const;
  // The run state as it stood at the start of each yield after the gathering, pass 1 first.
  const std::vector<RunState>& pass_states() const { return pass_states_; }
  // The number of counts each pass's FrameDelay made, pass 1 first.
  const std::vector<std::int64_t>& pass_counts() const { return services.counts; }

  runtime::ScriptedPlatform platform;
  runtime::Form form = test_support::stand_in_viewer_form(platform);
  runtime::FormRuntime runtime{platform, form};
  CountingServices services{runtime};
  QuarvelZ5 viewer{services};
  std::array<runtime::PictureRef, 24> pictures;  // pictures[i] is Image(i + 1)'s
  // Called at the start of every yield, with the number of yields before it.
  std::function<void(int yield_index)> on_yield;

 private:
  std::vector<RunState> pass_states_;
};

// Starts the cycle (the first pass shows frame 1) and types each entry's characters in the
// yield of one pass, the first pass's first. Returns the frame each entry's next pass shows.
std::vector<int> walk(const std::vector<const char*>& keys_per_pass);

Batch keys(const char* characters);
Batch left_click();
Batch double_click();
