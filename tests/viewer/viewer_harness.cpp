/*
 * Implements the harness that runs the viewer through the form runtime over a scripted platform.
 * The constructor maps each Image control's picture to its slot and hooks the platform's poll,
 * which records the run state at each yield past the gathering and then calls on_yield.
 * CountingServices passes each service call on and records what each counted loop returned.
 * gather() and then() queue batches, run() drives the viewer until the script or program ends, and
 * the frame readers turn shown pictures back into slot numbers.
 */
#include "tests/viewer/viewer_harness.h"

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "gtest/gtest.h"

// Polls 0 to 22 belong to the gathering; poll 23 is pass 1's yield, where pass_states_ starts.
constexpr int kGatheringYields = 23;

bool RunState::operator==(const RunState& other) const {
  return n.same_as(other.n) && m.same_as(other.m) && mm.same_as(other.mm);
}

std::ostream& operator<<(std::ostream& out, const RunState& state) {
  return out << "{n " << state.n << ", m " << state.m << ", mm " << state.mm << "}";
}

runtime::PictureRef CountingServices::image_picture(std::string_view control_name) {
  return services_.image_picture(control_name);
}

runtime::CallResult CountingServices::put_picture(runtime::PictureRef picture) {
  return services_.put_picture(std::move(picture));
}

void CountingServices::pump_events() {
  services_.pump_events();
}

runtime::CallResult CountingServices::clear_window() {
  return services_.clear_window();
}

void CountingServices::end_program() {
  services_.end_program();
  std::abort();  // only a broken runtime returns from end_program
}

std::int64_t CountingServices::counted_loop(const Variant& start, const Variant& step,
                                            Variant end) {
  // The count is both kept and returned, so the runtime's loop still sees it.
  counts.push_back(services_.counted_loop(start, step, std::move(end)));
  return counts.back();
}

ViewerHarness::ViewerHarness() {
  for (int slot = 0; slot < 24; ++slot) {
    // The find() result is dereferenced unchecked, so the form must have Image1 to Image24.
    pictures[slot] = form.find("Image" + std::to_string(slot + 1))->picture;
  }
  platform.on_poll = [this](int poll_index) {
    if (poll_index >= kGatheringYields) {
      pass_states_.push_back({viewer.n, viewer.m, viewer.mm});
    }
    if (on_yield) on_yield(poll_index);
  };
}

void ViewerHarness::gather(std::vector<Batch> yields) {
  EXPECT_LE(yields.size(), static_cast<std::size_t>(kGatheringYields));
  platform.add_batch({runtime::focus_gained()});
  // Padding with empty batches keeps the gathering at 23 yields, so the first then() batch lands
  // on pass 1's yield.
  const int rest = kGatheringYields - static_cast<int>(yields.size());
  for (Batch& batch : yields) platform.add_batch(std::move(batch));
  platform.add_empty_batches(rest);
}

void ViewerHarness::fast_start(std::vector<Batch> yields) {
  gather(std::move(yields));
  then({runtime::motion(0, 0)});
}

int ViewerHarness::run() {
  try {
    runtime.run(viewer);
  } catch (const runtime::ScriptFinished&) {
    return -1;
  } catch (const runtime::ProgramEnded& ended) {
    return ended.status;
  }
  // If run returns normally, the viewer left its loop without the script or the program ending.
  ADD_FAILURE() << "Activate returned";
  return -1;
}

std::vector<int> ViewerHarness::shown_frames() const {
  std::vector<int> frames;
  for (const runtime::PictureRef& shown : platform.shown()) {
    int frame = -1;
    for (int slot = 0; slot < 24; ++slot) {
      // A picture not among the 24 stays -1; if several slots match, the last one wins.
      if (shown == pictures[slot]) frame = slot;
    }
    frames.push_back(frame);
  }
  return frames;
}

std::vector<int> ViewerHarness::pass_frames() const {
  std::vector<int> frames = shown_frames();
  // Drops the gathering's frame 0, so index 0 is pass 1.
  if (!frames.empty()) frames.erase(frames.begin());
  return frames;
}

std::vector<int> walk(const std::vector<const char*>& keys_per_pass) {
  ViewerHarness harness;
  harness.gather();
  for (std::size_t pass = 0; pass < keys_per_pass.size(); ++pass) {
    Batch batch = keys(keys_per_pass[pass]);
    if (pass == 0) batch.insert(batch.begin(), runtime::motion(0, 0));
    harness.then(std::move(batch));
  }
  harness.run();
  std::vector<int> frames = harness.pass_frames();
  EXPECT_FALSE(frames.empty());
  // Drops pass 1's frame, so entry i is the frame of the pass after the one that typed entry i.
  if (!frames.empty()) frames.erase(frames.begin());
  return frames;
}

Batch keys(const char* characters) {
  Batch batch;
  for (const char* c = characters; *c != '\0'; ++c) {
    // The cast through uint8_t keeps bytes above 127 from being sign-extended.
    batch.push_back(runtime::character(static_cast<std::uint8_t>(*c)));
  }
  return batch;
}

Batch left_click() {
  return {runtime::button_down(100, 100, 1), runtime::button_up(100, 100)};
}

Batch double_click() {
  return {runtime::button_down(100, 100, 1), runtime::button_up(100, 100),
          runtime::button_down(100, 100, 2), runtime::button_up(100, 100)};
}
