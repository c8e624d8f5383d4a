/*
 * Drives FormRuntime with a ScriptedPlatform, which plays queued input batches and logs the calls
 * made to it, and with programs that record the events they get. The fixture builds a window, a
 * 1024 x 768 picture surface and an image control. Its program pumps events forever from activate,
 * so a run ends only through an exception: ScriptFinished when the batches run out, or
 * ProgramEnded with a status. Tests compare the recorded events, the platform's call log and the
 * pictures shown against expected sequences.
 */
#include "runtime/form_runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/runtime_error.h"
#include "runtime/scripted_platform.h"
#include "tests/support/raises_runtime_error.h"

namespace runtime {
namespace {

using test_support::RaisesRuntimeError;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Writes down every event it is given, as text.
class RecordingProgram : public FormEvents {
 public:
  std::function<void()> on_activate;
  std::vector<std::string> events;

  // Records before running on_activate, so "activate" always comes first and later events are
  // recorded from inside this call.
  void activate() override {
    events.push_back("activate");
    if (on_activate) on_activate();
  }
  void click() override { events.push_back("click"); }
  void dbl_click() override { events.push_back("dbl_click"); }
  void key_press(std::int16_t& key_ascii) override {
    events.push_back("key " + std::to_string(key_ascii));
  }
  void mouse_move(std::int16_t button, std::int16_t shift, float x, float y) override {
    std::ostringstream text;
    // Nine significant digits print the float positions in full, so nearby values stay distinct in
    // the text.
    text.precision(9);
    text << "move " << button << " " << shift << " " << x << " " << y;
    events.push_back(text.str());
  }
};

class FormRuntimeTest : public ::testing::Test {
 protected:
  FormRuntimeTest() {
    add_control("Form1", ControlType::kWindow);
    form.surface = add_control("Picture1", ControlType::kPictureBox);
    form.surface->area = {0, 0, 1024, 768};
    // The expected positions follow x = pixel × 14.8828 / 1024 and y = pixel × 29.84375 / 768;
    // pixel 512 gives 7.4414.
    form.surface_scale = {0.0f, 0.0f, 14.882805824279785f, 29.84375f};
    image = platform.make_picture({1, 1, {1, 2, 3}});
    add_control("Image1", ControlType::kImage)->picture = image;
    // By default the program yields once per batch until the script ends.
    program.on_activate = [this] {
      // The loop has no exit; pump_events leaves it by throwing when the script ends or the
      // program ends.
      for (;;) runtime.pump_events();
    };
  }

  Control* add_control(const char* name, ControlType type) {
    auto control = std::make_unique<Control>();
    control->name = name;
    control->type = type;
    form.controls.push_back(std::move(control));
    return form.controls.back().get();
  }

  // Runs until the script ends; the status if the program ended, -1 otherwise.
  int run() {
    try {
      runtime.run(program);
    } catch (const ScriptFinished&) {
      return -1;
    } catch (const ProgramEnded& ended) {
      return ended.status;
    }
    // Reached only if run returns normally, which the default program never does.
    return -1;
  }

  // Activates the window at once, then plays the given batches, one per yield.
  std::vector<std::string> events_after_activation(std::vector<ScriptedPlatform::Batch> batches) {
    platform.add_batch({focus_gained()});
    for (auto& batch : batches) platform.add_batch(std::move(batch));
    run();
    EXPECT_FALSE(program.events.empty());
    program.events.erase(program.events.begin());  // "activate"
    return program.events;
  }

  ScriptedPlatform platform;
  Form form;
  PictureRef image;
  RecordingProgram program;
  // Declared last, so it is built after the platform and form it refers to, since members are
  // initialised in declaration order.
  FormRuntime runtime{platform, form};
};

// Positions are not clamped: pixels beyond the surface give negative values or values past the
// scale's size.
TEST_F(FormRuntimeTest, ConvertsPointerPixelsToTheSurfaceScale) {
  const auto events = events_after_activation({{
      motion(0, 0),
      motion(1023, 767),
      motion(512, 384, 1),
      motion(-10, -5, 5),
      motion(2048, 1536),
  }});
  EXPECT_THAT(
      events,
      ElementsAre("move 0 0 0 0", "move 0 0 14.8682718 29.8048916", "move 1 0 7.44140291 14.921875",
                  "move 5 0 -0.145339906 -0.194295242", "move 0 0 29.7656116 59.6875"));
}

TEST_F(FormRuntimeTest, PassesButtonAndShiftBits) {
  InputEvent event = motion(0, 0, 2);
  event.shift_state = 3;
  EXPECT_THAT(events_after_activation({{event}}), ElementsAre("move 2 3 0 0"));
}

// This program's activate returns without pumping, so run returns and the explicit pump_events
// delivers the motion. The expected floats match exactly.
TEST_F(FormRuntimeTest, BottomRightPixelGivesTheLargestPosition) {
  platform.add_batch({focus_gained()});
  platform.add_batch({motion(1023, 767)});
  struct : FormEvents {
    float x = 0, y = 0;
    void activate() override {}
    void click() override {}
    void dbl_click() override {}
    void key_press(std::int16_t&) override {}
    void mouse_move(std::int16_t, std::int16_t, float new_x, float new_y) override {
      x = new_x;
      y = new_y;
    }
  } pointer;
  runtime.run(pointer);
  runtime.pump_events();
  EXPECT_EQ(pointer.x, 14.868272f);
  EXPECT_EQ(pointer.y, 29.804891f);
}

// A release at a different pixel still counts, as long as it is on the surface.
TEST_F(FormRuntimeTest, RaisesClickAtTheReleaseOfALeftPressOnTheSurface) {
  EXPECT_THAT(events_after_activation({{button_down(5, 5, 1)}, {button_up(6, 6)}}),
              ElementsAre("click"));
}

// Each batch is one case that must raise nothing.
TEST_F(FormRuntimeTest, RaisesNoClickForOtherPresses) {
  EXPECT_THAT(events_after_activation({
                  {button_down(5, 5, 1), button_up(1024, 5)},     // released off the surface
                  {button_down(5, 5, 1, 3), button_up(5, 5, 3)},  // right button
                  {button_up(5, 5)},                              // no press before it
                  {button_down(-1, 5, 1), button_up(5, 5)},       // pressed off the surface
              }),
              IsEmpty());
}

TEST_F(FormRuntimeTest, DoubleClickRaisesClickThenDblClick) {
  EXPECT_THAT(events_after_activation(
                  {{button_down(5, 5, 1), button_up(5, 5), button_down(5, 5, 2), button_up(5, 5)}}),
              ElementsAre("click", "dbl_click"));
}

// Code 200 arrives as 200, not as a negative value.
TEST_F(FormRuntimeTest, DeliversCharactersAsEightBitCodes) {
  EXPECT_THAT(events_after_activation({{character(45), character(200)}, {character(27)}}),
              ElementsAre("key 45", "key 200", "key 27"));
}

// Before focus, input is dropped and the runtime waits; from activation on, pump_events polls.
// Each exposure causes a repaint.
TEST_F(FormRuntimeTest, DropsInputBeforeActivationAndRepaintsOnExposure) {
  platform.add_batch({character(45), motion(1, 1), button_down(5, 5, 1), button_up(5, 5)});
  platform.add_batch({exposed()});
  platform.add_batch({focus_gained(), character(43)});
  platform.add_batch({exposed()});
  EXPECT_EQ(run(), -1);
  // What came with the focus waits for the first yield.
  EXPECT_THAT(program.events, ElementsAre("activate", "key 43"));
  EXPECT_THAT(platform.calls(),
              ElementsAre("open", "wait", "wait", "repaint", "wait", "poll", "repaint", "poll"));
}

// Further focus events do not raise activate again.
TEST_F(FormRuntimeTest, RaisesActivateOnce) {
  platform.add_batch({focus_gained()});
  platform.add_batch({focus_gained()});
  platform.add_batch({focus_gained(), character(32)});
  EXPECT_EQ(run(), -1);
  EXPECT_THAT(program.events, ElementsAre("activate", "key 32"));
}

// A close request ends the run with status 0 even when it comes before activation, and input after
// it in the same batch is never delivered.
TEST_F(FormRuntimeTest, CloseRequestEndsWithStatusZero) {
  platform.add_batch({close_requested(), focus_gained()});
  EXPECT_EQ(run(), 0);
  EXPECT_THAT(program.events, IsEmpty());

  ScriptedPlatform active_platform;
  FormRuntime active_runtime(active_platform, form);
  active_platform.add_batch({focus_gained()});
  active_platform.add_batch({close_requested(), character(45)});
  program.on_activate = [&] {
    for (;;) active_runtime.pump_events();
  };
  EXPECT_THAT([&] { active_runtime.run(program); },
              ::testing::Throws<ProgramEnded>(::testing::Field(&ProgramEnded::status, 0)));
  EXPECT_THAT(program.events, ElementsAre("activate"));
}

// Only a control of image type matches by name, so the picture box and an empty name fail. The
// message ends with the name and a closing parenthesis.
TEST_F(FormRuntimeTest, ImagePictureFindsOnlyImageControls) {
  EXPECT_EQ(runtime.image_picture("Image1"), image);
  for (const char* name : {"Image25", "Picture1", ""}) {
    EXPECT_THAT([&] { runtime.image_picture(name); },
                RaisesRuntimeError(ErrorNumber::kControlNotFound,
                                   HasSubstr("named " + std::string(name) + ")")));
  }
}

// A failed show returns kFailed and leaves the surface's picture as it was.
TEST_F(FormRuntimeTest, PutPictureShowsAndKeepsThePicture) {
  EXPECT_EQ(runtime.put_picture(image), CallResult::kOk);
  EXPECT_EQ(runtime.put_picture(image), CallResult::kOk);  // the one already shown
  EXPECT_THAT(platform.shown(), ElementsAre(image, image));
  EXPECT_EQ(form.surface->picture, image);

  platform.show_succeeds = false;
  EXPECT_EQ(runtime.put_picture(nullptr), CallResult::kFailed);
  EXPECT_EQ(form.surface->picture, image);
}

// check throws only on a failed result, naming the call in parentheses.
TEST(CheckTest, RaisesAFailedCallNamingIt) {
  EXPECT_NO_THROW(check(CallResult::kOk, "put picture"));
  EXPECT_THAT(
      [] { check(CallResult::kFailed, "put picture"); },
      RaisesRuntimeError(ErrorNumber::kCallFailed, ::testing::StrEq("Call failed (put picture)")));
}

// EXPECT_EXIT runs this in a child; the anchored pattern requires stderr to hold exactly this one
// line.
TEST(DefaultErrorReportTest, WritesOneLineAndExitsWithOne) {
  EXPECT_EXIT(report_error_and_exit(RuntimeError(ErrorNumber::kSubscriptOutOfRange,
                                                 "Subscript out of range (frame index 24)")),
              ::testing::ExitedWithCode(1),
              "^quarvel-z5: runtime error 9: Subscript out of range \\(frame index 24\\)\n$");
}

// A new runtime over the same platform and form; run_program turns the RuntimeError thrown from
// activate into a one-line report and exit status 1.
TEST_F(FormRuntimeTest, RunProgramReportsARuntimeError) {
  platform.add_batch({focus_gained()});
  program.on_activate = [] { throw RuntimeError(ErrorNumber::kFloatingPoint, "Floating-point"); };
  FormRuntime runtime(platform, form);
  EXPECT_EXIT(run_program(runtime, program), ::testing::ExitedWithCode(1),
              "^quarvel-z5: runtime error 16: Floating-point\n$");
}

}  // namespace
}  // namespace runtime
