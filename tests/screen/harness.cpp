/*
 * Runs each screen test against its own Xvfb server, with openbox when asked, and starts the
 * viewer as a child process pointed at that display, its stderr captured through a pipe. Frames
 * are recognised by sampling a band of the root window and matching it against the same band
 * sampled once from the reference JPEG frames, taking the nearest within a distance limit.
 * PassCounter counts DAMAGE events on a window. Input fakes keys, pointer motion and button 1
 * through XTEST, syncing after each so the server has them before the caller looks at the screen.
 */
#include "tests/screen/harness.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "runtime/jpeg_decoder.h"
#include "tests/support/frame_files.h"

// The process's environment, which environment_for copies.
extern char** environ;

namespace screen_test {
namespace {

constexpr int kWindowWidth = 1024;
// A band across the engine tells every frame from every other as surely as the whole window,
// and reads in a fraction of a millisecond where the whole window takes tens: fast enough to
// see each step of a run at the scrub pace, which whole-window reads see only aliased.
constexpr int kBandTop = 320;
constexpr int kBandHeight = 64;
constexpr int kSampleStep = 4;  // every 4th pixel of every 4th row of the band
// The largest channel-difference sum a match may have: 1024/4 by 64/4 gives 256 * 16 = 4096
// samples, times 3 channels = 12288, an average of 1 per channel.
constexpr long kMaxMatchDistance = 3L * (kWindowWidth / kSampleStep) * (kBandHeight / kSampleStep);

using Samples = std::vector<std::uint32_t>;  // 0xRRGGBB

// The environment with DISPLAY set to `display`, or without any display when it is empty.
std::vector<std::string> environment_for(const std::string& display) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // Both display variables are dropped, so the child reaches only the display set here. An empty
    // name leaves it no display at all, which the no-display test relies on.
    if (text.starts_with("DISPLAY=") || text.starts_with("WAYLAND_DISPLAY=")) continue;
    environment.push_back(text);
  }
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  return environment;
}

// Starts `argv` with `environment`; its stdout goes nowhere, its stderr to `stderr_fd` or
// nowhere. `keep_fd` stays open in the child.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            int stderr_fd = -1, int keep_fd = -1, int nice_level = 0) {
  // The pointer arrays are built before fork and point into the callers' strings, which stay alive
  // in the child until exec replaces it.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::vector<char*> env;
  for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
  env.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(stderr_fd >= 0 ? stderr_fd : null_fd, STDERR_FILENO);
    // Closes every descriptor from 3 to 1023 except keep_fd, through which Xvfb writes its display
    // number.
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != keep_fd) close(fd);
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // no server or viewer outlives a test that dies
    // A positive level lowers the child's scheduling priority.
    if (nice_level != 0) setpriority(PRIO_PROCESS, 0, nice_level);
    execvpe(args[0], args.data(), env.data());
    // Reached only if exec fails. 127 is the status shells give a command that cannot run, and
    // _exit skips the parent's exit handlers in the child.
    _exit(127);
  }
  return pid;
}

void stop_process(pid_t pid) {
  if (pid <= 0) return;
  // SIGTERM comes first, polled every 10 ms for up to 300 tries (about 3 seconds). Then comes
  // SIGKILL and a blocking wait, so that no zombie is left.
  kill(pid, SIGTERM);
  for (int i = 0; i < 300; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(10ms);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::optional<long> cardinal_property(Display* display, Window window, const char* name) {
  const Property property = read_property(display, window, name);
  // Only a property holding exactly one 32-bit item counts; a missing or longer one gives nullopt.
  if (property.longs.size() != 1) return std::nullopt;
  return property.longs.front();
}

// Depth-first search for a child whose _NET_WM_PID equals pid. A missing PID gives nullopt, which
// never compares equal. depth bounds the recursion, so depth 2 reaches windows three levels below
// parent.
Window find_window_of(Display* display, Window parent, pid_t pid, int depth) {
  Window root = 0;
  Window parent_of = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, parent, &root, &parent_of, &children, &count) == 0) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    if (cardinal_property(display, children[i], "_NET_WM_PID") == pid) {
      found = children[i];
    } else if (depth > 0) {
      found = find_window_of(display, children[i], pid, depth - 1);
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

const std::vector<Samples>& frame_samples() {
  // Decoded once per process on first use and shared by every Screen. A frame that cannot be
  // decoded throws.
  static const std::vector<Samples> frames = [] {
    std::vector<Samples> all;
    for (int frame = 0; frame < kFrameCount; ++frame) {
      const std::string path = test_support::frame_path(QUARVEL_FRAMES_DIR, frame);
      const auto decoded = runtime::decode_jpeg(test_support::read_file(path));
      if (!decoded.has_value()) throw std::runtime_error("cannot decode " + path);
      const runtime::RgbImage& image = decoded.value();
      Samples samples;
      for (int y = kBandTop; y < kBandTop + kBandHeight; y += kSampleStep) {
        for (int x = 0; x < kWindowWidth; x += kSampleStep) {
          // Indexes pixel (x, y) of the packed RGB rows. Each reference frame must be at least
          // kWindowWidth wide and kBandTop + kBandHeight tall.
          const std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * image.width + x) * 3];
          // Packed as 0xRRGGBB, the same as the screen samples below.
          samples.push_back(std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2]);
        }
      }
      all.push_back(std::move(samples));
    }
    return all;
  }();
  return frames;
}

// Sums the absolute channel differences, stopping early once the sum exceeds give_up_above, since
// any frame past that limit is already rejected. b must hold at least as many samples as a.
long distance(const Samples& a, const Samples& b, long give_up_above) {
  long sum = 0;
  for (std::size_t i = 0; i < a.size() && sum <= give_up_above; ++i) {
    // Shifts 0, 8 and 16 pick blue, green and red.
    for (int shift = 0; shift <= 16; shift += 8) {
      sum += std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                      static_cast<int>((b[i] >> shift) & 0xFF));
    }
  }
  return sum;
}

// Windows come and go while the tests look for the viewer's: an error about one that has
// gone is no reason to end the test.
int ignore_x_error(Display*, XErrorEvent*) {
  // Replaces Xlib's default handler, which would end the process.
  return 0;
}

}  // namespace

Property read_property(Display* display, Window window, const char* name) {
  Property property;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // Asks for up to 4096 32-bit units from offset 0 without deleting the property. A failed read
  // returns the default Property.
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False,
                         AnyPropertyType, &property.type, &property.format, &count, &after,
                         &data) != Success) {
    return property;
  }
  if (property.format == 8) property.bytes.assign(data, data + count);
  if (property.format == 32) {
    // Xlib hands back format-32 data as C longs, which may be 64 bits wide, so it is read as long.
    property.longs.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
  }
  if (data != nullptr) XFree(data);
  return property;
}

int step_between(int from, int to) {
  // Gives the shortest signed step around a cycle of N = kFrameCount frames. The double modulo
  // maps C++'s negative remainder into 0..N-1, and a step past N/2 is taken backwards. For
  // example, from frame N-2 to frame 1 gives +3, and from 1 to N-2 gives -3.
  const int step = ((to - from) % kFrameCount + kFrameCount) % kFrameCount;
  return step > kFrameCount / 2 ? step - kFrameCount : step;
}

XServer::XServer(bool with_window_manager) {
  // Installed before any connection, so errors about windows that have vanished do not end the
  // test.
  XSetErrorHandler(ignore_x_error);
  int ready[2];
  if (pipe(ready) != 0) throw std::runtime_error("pipe failed");
  // -displayfd makes Xvfb choose a free display number and write it to ready[1], which spawn
  // leaves open in the child.
  server_pid_ = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                       std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24",
                       "-nolisten", "tcp", "-br", "-noreset"},
                      environment_for(""), -1, ready[1]);
  // The parent closes its write end, so an Xvfb that dies gives end of file instead of a hang.
  close(ready[1]);
  std::string number;
  pollfd waiting{ready[0], POLLIN, 0};
  char c = 0;
  while (poll(&waiting, 1, 30000) == 1 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  if (display_ == nullptr) throw std::runtime_error("cannot connect to Xvfb on " + name_);
  if (with_window_manager) start_window_manager();
}

void XServer::start_window_manager() {
  window_manager_pid_ = spawn({"openbox", "--sm-disable"}, environment_for(name_));
  const Window root = DefaultRootWindow(display_);
  // openbox counts as started once the root carries _NET_SUPPORTING_WM_CHECK.
  if (!wait_until(kPatience, [&] {
        return cardinal_property(display_, root, "_NET_SUPPORTING_WM_CHECK").has_value();
      })) {
    throw std::runtime_error("openbox did not start");
  }
}

XServer::~XServer() {
  // The connection closes before the processes stop, and the window manager stops before its
  // server.
  if (display_ != nullptr) XCloseDisplay(display_);
  stop_process(window_manager_pid_);
  stop_process(server_pid_);
}

Program viewer_program() {
  return Program{{QUARVEL_VIEWER_PATH}, 5};
}

Viewer::Viewer(const XServer* server, const Program& program) {
  int error_pipe[2];
  // O_CLOEXEC keeps the pipe out of other children. dup2 onto stderr does not copy that flag, so
  // the viewer still gets the write end.
  if (pipe2(error_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = spawn(program.command, environment_for(server != nullptr ? server->name() : ""),
               error_pipe[1], -1, program.nice_level);
  close(error_pipe[1]);
  stderr_fd_ = error_pipe[0];
  // Non-blocking, so error_output takes only what is there now instead of waiting for the viewer
  // to end.
  fcntl(stderr_fd_, F_SETFL, O_NONBLOCK);
}

Viewer::~Viewer() {
  // A viewer that has already been reaped is not signalled again.
  if (!status_ && !signalled_) stop_process(pid_);
  close(stderr_fd_);
}

std::optional<int> Viewer::wait_exit(std::chrono::milliseconds timeout) {
  // The status is kept once the viewer is reaped. A viewer ended by a signal gives nullopt, just
  // like a timeout.
  if (status_ || signalled_) return status_;
  int status = 0;
  if (!wait_until(timeout, [&] { return waitpid(pid_, &status, WNOHANG) == pid_; })) {
    return std::nullopt;
  }
  if (WIFEXITED(status)) status_ = WEXITSTATUS(status);
  signalled_ = WIFSIGNALED(status);
  return status_;
}

std::string Viewer::error_output() {
  char buffer[4096];
  ssize_t count = 0;
  while ((count = read(stderr_fd_, buffer, sizeof buffer)) > 0) error_text_.append(buffer, count);
  return error_text_;
}

Window Viewer::wait_window(const XServer& server, std::chrono::milliseconds timeout) {
  Display* display = server.display();
  Window window = 0;
  wait_until(timeout, [&] {
    // Depth 2 searches three levels below the root, which leaves room for a window manager's frame
    // around the viewer's window.
    window = find_window_of(display, DefaultRootWindow(display), pid_, 2);
    return window != 0;
  });
  // Stays 0 if no window appeared in time.
  return window;
}

Screen::Screen(Display* display) : display_(display) {
  // Loads the reference samples now, so the first frame_shown call is not slowed by decoding.
  frame_samples();
}

int Screen::frame_shown() {
  // Grabs only the band, at full width from the root's left edge, so the viewer's window must sit
  // at the screen's top-left for frames to match.
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, kBandTop, kWindowWidth,
                            kBandHeight, AllPlanes, ZPixmap);
  if (image == nullptr) return -1;
  Samples shown;
  shown.reserve(frame_samples()[0].size());
  for (int y = 0; y < kBandHeight; y += kSampleStep) {
    for (int x = 0; x < kWindowWidth; x += kSampleStep) {
      // Masks the pixel to its low 24 bits, 0xRRGGBB, the packing the reference samples use.
      shown.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    }
  }
  XDestroyImage(image);
  int best = -1;
  // Starting at the limit means only a frame strictly under kMaxMatchDistance can win. Each later
  // frame is cut short once it passes the best distance so far, and -1 means none matched.
  long best_distance = kMaxMatchDistance;
  for (int frame = 0; frame < kFrameCount; ++frame) {
    const long d = distance(shown, frame_samples()[frame], best_distance);
    if (d < best_distance) best = frame, best_distance = d;
  }
  return best;
}

int Screen::wait_any_frame(std::chrono::milliseconds timeout) {
  int frame = -1;
  // Keeps the result of the last try, so a timeout returns -1 only if that final grab matched
  // nothing.
  wait_until(timeout, [&] { return (frame = frame_shown()) >= 0; });
  return frame;
}

int Screen::wait_frame_other_than(int frame, std::chrono::milliseconds timeout) {
  int shown = -1;
  wait_until(timeout, [&] {
    shown = frame_shown();
    return shown >= 0 && shown != frame;
  });
  // A timeout can leave shown equal to frame, which is turned into -1; a shown of -1 passes
  // through unchanged.
  return shown != frame ? shown : -1;
}

PassCounter::PassCounter(Display* display, Window window) : display_(display), window_(window) {
  int error_base = 0;
  if (!XDamageQueryExtension(display_, &event_base_, &error_base)) {
    throw std::runtime_error("the X server has no DAMAGE extension");
  }
  // Raw rectangles give one event for each damaged rectangle, without merging, so each drawing
  // adds at least one event.
  damage_ = XDamageCreate(display_, window_, XDamageReportRawRectangles);
  // Syncs so the damage object exists before whatever the caller draws next.
  XSync(display_, False);
}

PassCounter::~PassCounter() {
  XDamageDestroy(display_, damage_);
  XSync(display_, False);
}

std::uint64_t PassCounter::count() {
  // Syncs first so events for requests already made have arrived. It then drains the matching
  // events into count_, which keeps growing across calls.
  XSync(display_, False);
  XEvent event;
  while (XCheckTypedWindowEvent(display_, window_, event_base_ + XDamageNotify, &event)) ++count_;
  return count_;
}

bool PassCounter::wait_for(std::uint64_t count, std::chrono::milliseconds timeout) {
  // this->count names the method, not the parameter count that shadows it.
  return wait_until(timeout, [&] { return this->count() >= count; });
}

void Input::key(unsigned long keysym) {
  const KeyCode code = XKeysymToKeycode(display_, keysym);
  // Keypad keys take their second level from NumLock, not Shift.
  const bool shifted = !IsKeypadKey(keysym) && XkbKeycodeToKeysym(display_, code, 0, 0) != keysym &&
                       XkbKeycodeToKeysym(display_, code, 0, 1) == keysym;
  const KeyCode shift = XKeysymToKeycode(display_, XK_Shift_L);
  if (shifted) XTestFakeKeyEvent(display_, shift, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display_, shift, False, CurrentTime);
  XSync(display_, False);
}

void Input::set_num_lock(bool on) {
  // Looks up the modifier bit NumLock is bound to, then locks or unlocks only that bit.
  const unsigned int mask = XkbKeysymToModifiers(display_, XK_Num_Lock);
  XkbLockModifiers(display_, XkbUseCoreKbd, mask, on ? mask : 0);
  XSync(display_, False);
}

void Input::move_pointer(int x, int y) {
  // Screen -1 makes XTEST move the pointer on the current screen.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XSync(display_, False);
}

void Input::button(bool down) {
  // Presses or releases button 1, the primary button.
  XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
  XSync(display_, False);
}

void Input::click() {
  button(true);
  button(false);
}

void Input::double_click() {
  // The two clicks go back to back, with only the syncs between them.
  click();
  click();
}

}  // namespace screen_test
