#pragma once
// The viewer's window class: gathers the 24 frames when the window first becomes active, then
// plays them in an endless loop paced by a busy count, steered by keys, clicks and motion.
#include <array>
#include <cstdint>

#include "runtime/form_program.h"
#include "runtime/variant.h"

class QuarvelZ5 : public runtime::FormEvents {
 public:
  explicit QuarvelZ5(runtime::FormServices& services) : services_(services) {}

  void activate() override;
  void click() override;
  void dbl_click() override;
  void key_press(std::int16_t& key_ascii) override;
  void mouse_move(std::int16_t button, std::int16_t shift, float x, float y) override;

  // The window state, shared by the loop and the handlers; every field starts empty.
  runtime::Variant l;   // frame index 0..23
  runtime::Variant n;   // command word: 1 run, 0 stopped, -1, 3, -2, 2 pending commands
  runtime::Variant m;   // running backward
  runtime::Variant mm;  // running forward after a start-forward command
  runtime::Variant k;   // the pace: FrameDelay counts from 0 to k
  runtime::Variant nm;  // scrub mode
  runtime::Variant n1;  // n, mm and m as they were when scrub mode was entered
  runtime::Variant mm1;
  runtime::Variant m1;
  runtime::Variant yyy;  // the pointer's Y at the last motion in scrub mode

  std::array<runtime::PictureRef, 24> frames;

 private:
  void frame_delay();

  runtime::FormServices& services_;
};
