// The viewer on an Xvfb of its own, against bare SDL programs doing the least the same work
// takes: start-up to frame 0 on the screen, one pass of the display loop at k = 0, and the
// peak memory of the running program.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "runtime/form_runtime.h"
#include "runtime/jpeg_decoder.h"
#include "runtime/runtime_error.h"
#include "runtime/sdl_platform.h"
#include "runtime/startup.h"
#include "runtime/window_table.h"
#include "tests/screen/harness.h"
#include "tests/support/frame_files.h"

namespace {

using namespace screen_test;

screen_test::XServer& server() {
  static screen_test::XServer instance(/*with_window_manager=*/false);
  return instance;
}

// The viewer, and the yardstick, both at normal priority.
const Program kViewer{{QUARVEL_VIEWER_PATH}, 0};
const Program kBareSdl{{QUARVEL_BARE_SDL_VIEWER_PATH, QUARVEL_FRAMES_DIR}, 0};

void park_pointer() {
  Input(server().display()).move_pointer(kScreenWidth - 10, kScreenHeight - 10);
}

void wait_for_black(Screen& screen) {
  for (auto deadline = Clock::now() + 20s; Clock::now() < deadline && screen.frame_shown() >= 0;) {
    std::this_thread::sleep_for(5ms);
  }
}

void BM_StartupToFrameZero(benchmark::State& state, const Program& program) {
  park_pointer();
  Screen screen(server().display());
  for (auto _ : state) {
    wait_for_black(screen);
    const auto start = Clock::now();
    Viewer viewer(&server(), program);
    // The viewer shows frame 0 only while it gathers the frames; frame 1 follows within a
    // millisecond, so the first frame of either counts.
    if (screen.wait_any_frame(30s) < 0) {
      state.SkipWithError("no frame showed");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK_CAPTURE(BM_StartupToFrameZero, viewer, kViewer)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartupToFrameZero, bare_sdl, kBareSdl)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

long peak_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return -1;
}

// Runs the program for two seconds past frame 0: the viewer goes through every frame.
void BM_PeakMemory(benchmark::State& state, const Program& program) {
  park_pointer();
  Screen screen(server().display());
  for (auto _ : state) {
    wait_for_black(screen);
    Viewer viewer(&server(), program);
    if (screen.wait_any_frame(30s) < 0) {
      state.SkipWithError("no frame showed");
      break;
    }
    std::this_thread::sleep_for(2s);
    state.counters["peak_MiB"] = static_cast<double>(peak_kib(viewer.pid())) / 1024.0;
  }
}
BENCHMARK_CAPTURE(BM_PeakMemory, viewer, kViewer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemory, bare_sdl, kBareSdl)->Iterations(1)->Unit(benchmark::kMillisecond);

// The viewer's pass at k = 0: put the next frame on the surface, then pump the events.
class PassLoop : public runtime::FormEvents {
 public:
  PassLoop(benchmark::State& state, runtime::FormServices& services)
      : state_(state), services_(services) {}

  void activate() override {
    std::vector<runtime::PictureRef> frames;
    for (int i = 1; i <= 24; ++i)
      frames.push_back(services_.image_picture("Image" + std::to_string(i)));
    std::size_t slot = 0;
    for (auto _ : state_) {
      runtime::check(services_.put_picture(frames[slot]), "put picture");
      services_.pump_events();
      slot = (slot + 1) % frames.size();
    }
  }
  void click() override {}
  void dbl_click() override {}
  void key_press(std::int16_t&) override {}
  void mouse_move(std::int16_t, std::int16_t, float, float) override {}

 private:
  benchmark::State& state_;
  runtime::FormServices& services_;
};

void BM_Pass_Viewer(benchmark::State& state) {
  park_pointer();
  setenv("DISPLAY", server().name().c_str(), 1);
  const auto platform = runtime::make_sdl_platform();
  runtime::Form form = runtime::load_form(runtime::window_table().front(), *platform);
  runtime::FormRuntime form_runtime(*platform, form);
  PassLoop loop(state, form_runtime);
  form_runtime.run(loop);
}
BENCHMARK(BM_Pass_Viewer)->Unit(benchmark::kMicrosecond);

// The same pictures, decoded straight into the screen's format, blitted and presented.
void BM_Pass_BareSdl(benchmark::State& state) {
  park_pointer();
  setenv("DISPLAY", server().name().c_str(), 1);
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1024, 768, SDL_WINDOW_BORDERLESS);
  SDL_Surface* screen = SDL_GetWindowSurface(window);
  std::vector<SDL_Surface*> frames;
  for (int frame = 0; frame < 24; ++frame) {
    const std::vector<std::uint8_t> jpeg =
        test_support::read_file(test_support::frame_path(QUARVEL_FRAMES_DIR, frame));
    auto image = runtime::decode_jpeg(jpeg).value();
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormatFrom(
        image.rgb.data(), image.width, image.height, 24, image.width * 3, SDL_PIXELFORMAT_RGB24);
    frames.push_back(SDL_ConvertSurface(rgb, screen->format, 0));
    SDL_FreeSurface(rgb);
  }
  std::size_t slot = 0;
  for (auto _ : state) {
    SDL_BlitSurface(frames[slot], nullptr, SDL_GetWindowSurface(window), nullptr);
    SDL_UpdateWindowSurface(window);
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) {
    }
    slot = (slot + 1) % frames.size();
  }
  for (SDL_Surface* frame : frames) SDL_FreeSurface(frame);
  SDL_DestroyWindow(window);
  SDL_Quit();
}
BENCHMARK(BM_Pass_BareSdl)->Unit(benchmark::kMicrosecond);

}  // namespace
