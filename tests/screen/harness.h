#pragma once
// End-to-end harness: an Xvfb of our own (with openbox where the window manager matters), the
// built viewer, real input through XTest, and the screen read back and named frame by frame.
#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Xlib's macros clash with GoogleTest's names: its types are only declared here.
struct _XDisplay;

namespace screen_test {

using Display = ::_XDisplay;
using Window = unsigned long;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kFrameCount = 24;
constexpr int kScreenWidth = 1280;  // larger than the window, so the pointer can rest off it
constexpr int kScreenHeight = 1024;

// A deadline for what a viewer starved of processor time may take long to do; only a failing
// test waits that long.
constexpr std::chrono::milliseconds kPatience = 120s;

// A window property as the server holds it.
struct Property {
  unsigned long type = 0;            // 0 (None) when the window has no such property
  int format = 0;                    // 8, 16 or 32
  std::vector<unsigned char> bytes;  // 8-bit data as it is
  std::vector<long> longs;           // 32-bit data, as Xlib hands it over
};

// The property `name` of `window`, up to 4096 items.
Property read_property(Display* display, Window window, const char* name);

// Polls `condition` until it holds or `timeout` has passed; whether it held.
template <typename Condition>
bool wait_until(std::chrono::milliseconds timeout, Condition condition) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return condition();
}

// An X server on a free display, and the test's own connection to it.
class XServer {
 public:
  explicit XServer(bool with_window_manager);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& name() const { return name_; }
  Display* display() const { return display_; }

 private:
  void start_window_manager();

  pid_t server_pid_ = -1;
  pid_t window_manager_pid_ = -1;
  std::string name_;
  Display* display_ = nullptr;
};

// A program to start on the server, and how nice to be to it.
struct Program {
  std::vector<std::string> command;
  int nice_level = 0;
};

// The viewer as the tests start it: at a lower priority, as it never rests, so the test's
// reading of the screen stays prompt.
Program viewer_program();

// The viewer (or another program), started on a server, or with no display at all.
class Viewer {
 public:
  explicit Viewer(const XServer* server, const Program& program = viewer_program());
  ~Viewer();  // kills the viewer if it still runs
  Viewer(const Viewer&) = delete;
  Viewer& operator=(const Viewer&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the viewer has ended; nullopt if it still runs after `timeout`, or
  // if it was ended by a signal.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout);
  std::string error_output();
  // The viewer's top-level window as the server knows it (its own, not a frame's); 0 if none
  // shows up in time.
  Window wait_window(const XServer& server, std::chrono::milliseconds timeout);

 private:
  pid_t pid_ = -1;
  int stderr_fd_ = -1;
  bool signalled_ = false;
  std::optional<int> status_;
  std::string error_text_;
};

// Which of the 24 frames the screen shows, from samples of a band across the window.
class Screen {
 public:
  explicit Screen(Display* display);

  // The frame shown, or -1 when it matches none (black, or not yet drawn).
  int frame_shown();
  // The first frame to appear; -1 on timeout.
  int wait_any_frame(std::chrono::milliseconds timeout);
  // The first frame other than `frame` to appear; -1 on timeout.
  int wait_frame_other_than(int frame, std::chrono::milliseconds timeout);

 private:
  Display* display_;
};

// The viewer's passes as the server sees them: every pass puts its frame on the window, the same
// frame too when the cycle stands, and the server reports each drawing (XDamage). Input sent
// before a count was taken has been read once a few more passes have been drawn.
class PassCounter {
 public:
  PassCounter(Display* display, Window window);
  ~PassCounter();
  PassCounter(const PassCounter&) = delete;
  PassCounter& operator=(const PassCounter&) = delete;

  // The drawings reported so far, up to the server's present.
  std::uint64_t count();
  // Waits until `count` drawings have been reported; false on timeout.
  bool wait_for(std::uint64_t count, std::chrono::milliseconds timeout);

 private:
  Display* display_;
  Window window_;
  unsigned long damage_ = 0;
  int event_base_ = 0;
  std::uint64_t count_ = 0;
};

// Real input through XTest, as a user at the server's keyboard and mouse.
class Input {
 public:
  explicit Input(Display* display) : display_(display) {}
  // Presses and releases the key that types `keysym`, with Shift where the keymap needs it.
  void key(unsigned long keysym);
  void set_num_lock(bool on);
  void move_pointer(int x, int y);
  void click();
  void double_click();

 private:
  void button(bool down);
  Display* display_;
};

// The frame's step from `from` to `to`, in -11 .. 12.
int step_between(int from, int to);

}  // namespace screen_test
