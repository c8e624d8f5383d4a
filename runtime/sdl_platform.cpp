/*
 * Implements Platform on SDL2 through a single window's surface. The constructor sets hints and
 * starts video on a driver that can show a window. open_window creates the window hidden, applies
 * the X11 hints and the icon that set_program_icon read earlier, paints the window black, then
 * shows and focuses it. make_picture converts RGB pixels once into the screen's format;
 * show_picture keeps the chosen picture in shown_ and copies it to the window, and repaint copies
 * it again. poll_events and wait_events turn SDL events into InputEvents, and the platform tracks
 * held buttons across button events.
 */
#include "runtime/sdl_platform.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "runtime/runtime_error.h"
#include "runtime/x11_icon.h"

namespace runtime {
namespace {

[[noreturn]] void fail_to_open(const char* what) {
  // SDL_GetError is appended right after what, so callers pass either an empty string or a prefix
  // that ends in ": ".
  throw RuntimeError(ErrorNumber::kCannotOpenWindow,
                     std::string("cannot open the window: ") + what + SDL_GetError());
}

struct FreeSurface {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, FreeSurface>;

struct DestroyWindow {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, DestroyWindow>;

// A picture kept as an SDL surface in the screen's format, so showing it is a plain copy.
class SdlPicture final : public Picture {
 public:
  // Takes ownership of the surface and reads its size from it, so the surface must not be null;
  // make_picture checks this before constructing.
  explicit SdlPicture(SurfacePtr surface)
      : Picture(surface->w, surface->h), surface_(std::move(surface)) {}
  SDL_Surface* surface() const { return surface_.get(); }

 private:
  SurfacePtr surface_;
};

std::string latin1_to_utf8(const std::string& text) {
  std::string utf8;
  for (unsigned char c : text) {
    // Each byte is taken as a Latin-1 code point. Below 0x80 it stays one byte; above, it becomes
    // two bytes, so 0xE9 gives 0xC0|3 = 0xC3 and then 0x80|0x29 = 0xA9.
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return utf8;
}

// One 8-bit character code per code point: Latin-1 where it reaches, '?' beyond.
void append_characters(const char* utf8, std::vector<InputEvent>& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  while (*p != 0) {
    // The lead byte's top bits give the sequence length and are masked off. For example, "é" is C3
    // A9: code becomes 0x03, then (0x03 << 6) | 0x29 = 0xE9, which is one character 0xE9. "€" is
    // E2 82 AC, which gives 0x20AC; that is above 0xFF, so it becomes '?'.
    std::uint32_t code = *p;
    int continuation = 0;
    if (code >= 0xF0) {
      code &= 0x07, continuation = 3;
    } else if (code >= 0xE0) {
      code &= 0x0F, continuation = 2;
    } else if (code >= 0xC0) {
      code &= 0x1F, continuation = 1;
    }
    ++p;
    // The loop stops at the first byte that is not a continuation, including the terminating zero.
    // A cut-short sequence therefore yields the bits read so far and never reads past the end of
    // the string.
    for (; continuation > 0 && (*p & 0xC0) == 0x80; --continuation, ++p) {
      code = (code << 6) | (*p & 0x3F);
    }
    InputEvent event;
    event.kind = InputEvent::Kind::kCharacter;
    event.character = code <= 0xFF ? static_cast<std::uint8_t>(code) : '?';
    out.push_back(event);
  }
}

int held_buttons(Uint32 sdl_state) {  // to bit 0 left, bit 1 right, bit 2 middle
  return ((sdl_state & SDL_BUTTON_LMASK) ? 1 : 0) | ((sdl_state & SDL_BUTTON_RMASK) ? 2 : 0) |
         ((sdl_state & SDL_BUTTON_MMASK) ? 4 : 0);
}

int button_bit(int button) {
  // Takes only the numbers that button_number gives: 1 (left) maps to bit 0, 3 (right) to bit 1
  // and 2 (middle) to bit 2, the same layout as held_buttons.
  return button == 1 ? 1 : button == 3 ? 2 : 4;
}

int shift_state() {
  const SDL_Keymod mod = SDL_GetModState();
  // Either side's Shift, Ctrl or Alt key sets bit 0, 1 or 2 respectively.
  return ((mod & KMOD_SHIFT) ? 1 : 0) | ((mod & KMOD_CTRL) ? 2 : 0) | ((mod & KMOD_ALT) ? 4 : 0);
}

int button_number(Uint8 sdl_button) {
  switch (sdl_button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    case SDL_BUTTON_RIGHT:
      return 3;
    default:
      // Extra buttons give 0, and translate drops their events.
      return 0;
  }
}

int key_character(SDL_Keycode key) {  // keys that type a control character; -1 for others
  // Only these keys make a character from a key press; everything else that is typed arrives
  // through SDL_TEXTINPUT.
  switch (key) {
    case SDLK_ESCAPE:
      return 27;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    default:
      return -1;
  }
}

// SDL falls back to an off-screen driver when there is no display; a window nobody can see
// is a failure here. A driver named in SDL_VIDEODRIVER is taken as it is.
void init_video() {
  // When the variable is set, SDL starts exactly that driver, and a failure is reported without
  // trying any other.
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) fail_to_open("");
    return;
  }
  std::string reasons;
  // Drivers are tried in SDL's own order, and the first one that starts and runs under its hinted
  // name is kept.
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string driver = SDL_GetVideoDriver(i);
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") continue;
    // Probing Wayland without a compositor prints to stderr from inside libwayland.
    if (driver == "wayland" && SDL_getenv("WAYLAND_DISPLAY") == nullptr) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      // SDL may report a current driver other than the hinted one; in that case video is shut down
      // again and the next candidate is tried.
      if (driver == SDL_GetCurrentVideoDriver()) return;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      continue;
    }
    // Each refusing driver adds its SDL error, separated by "; ", so the final message lists every
    // reason.
    reasons += (reasons.empty() ? "" : "; ") + std::string(SDL_GetError());
  }
  const char* display = SDL_getenv("DISPLAY");
  throw RuntimeError(
      ErrorNumber::kCannotOpenWindow,
      "cannot open the window: no display (DISPLAY " +
          (display != nullptr && *display != 0 ? "is " + std::string(display) : "is not set") +
          "): " + reasons);
}

// The window on X, where SDL runs on X; nullopt elsewhere.
std::optional<SDL_SysWMinfo> x11_info(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo needs the caller's SDL version filled in before the call.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) == SDL_FALSE || info.subsystem != SDL_SYSWM_X11) {
    return std::nullopt;
  }
  return info;
}

// Borderless is not enough for a window manager to refuse moving, resizing, minimising or
// maximising the window: say through the Motif hints that closing is the only action it has.
void allow_only_closing(const SDL_SysWMinfo& info) {
  // The first word says which of the following fields count, here functions and decorations. The
  // functions word then allows only closing, and a decorations word of 0 asks for no decorations.
  constexpr long kFunctionsAndDecorations = 1 | 2;
  constexpr long kCloseOnly = 1 << 5;
  long hints[5] = {kFunctionsAndDecorations, kCloseOnly, 0, 0, 0};
  Display* display = info.info.x11.display;
  const Atom motif_hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  // Xlib passes format-32 property data as an array of long, so the hints are longs and the count
  // of 5 is in elements, not bytes.
  XChangeProperty(display, info.info.x11.window, motif_hints, motif_hints, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

class SdlPlatform final : public Platform {
 public:
  SdlPlatform() {
    // A click that focuses the window is a click like any other.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Closing the window is one request to the runtime, not SDL_QUIT as well.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The window surface straight on X (shared memory where it can): probing for an OpenGL
    // texture to draw through loads Mesa and LLVM, some 80 MiB, for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // init_video throws RuntimeError kCannotOpenWindow when no driver starts, so no platform
    // object exists without working video.
    init_video();
    SDL_DisplayMode mode;
    // Pictures take the desktop's format when it has at least 24 bits per pixel, so a blit copies
    // without conversion; otherwise they keep the RGB888 default.
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && SDL_BITSPERPIXEL(mode.format) >= 24) {
      picture_format_ = mode.format;
    }
  }

  ~SdlPlatform() override {
    // Every SDL object goes before SDL itself.
    shown_.reset();
    window_.reset();
    SDL_Quit();
  }

  // The icon is only read here and is given to the window in open_window. It must therefore be set
  // before the window opens for the window to carry it.
  void set_program_icon(const ProgramIcon& icon) override { icon_ = read_x11_icon(icon); }

  void open_window(const WindowSettings& settings) override {
    // The window starts hidden so that the Motif hints, the icon and the black fill are in place
    // before it is first shown.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (settings.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (!settings.in_taskbar) flags |= SDL_WINDOW_SKIP_TASKBAR;
    // SDL takes titles in UTF-8, so the Latin-1 caption is converted; position and size come
    // straight from the form's pixel area.
    window_.reset(SDL_CreateWindow(latin1_to_utf8(settings.caption).c_str(), settings.area.left,
                                   settings.area.top, settings.area.width, settings.area.height,
                                   flags));
    if (window_ == nullptr) fail_to_open("");
    if (const auto x11 = x11_info(window_.get())) {
      // The hints and the icon are applied only when SDL runs on X; elsewhere the window has only
      // what the borderless and taskbar flags give it.
      if (settings.borderless) allow_only_closing(*x11);
      give_x11_icon(x11->info.x11.display, x11->info.x11.window, icon_);
    }
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) fail_to_open("no window surface: ");
    // The surface is painted black before showing, matching what a repaint with no picture draws.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_ShowWindow(window_.get());
    SDL_UpdateWindowSurface(window_.get());
    SDL_RaiseWindow(window_.get());
    SDL_SetWindowInputFocus(window_.get());
  }

  PictureRef make_picture(const RgbImage& image) override {
    // The buffer must hold exactly width × height × 3 bytes, so a 4 × 3 image needs 36. Empty or
    // mis-sized images are refused before SDL sees them.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgb.size() != static_cast<std::size_t>(image.width) * image.height * 3) {
      throw RuntimeError(ErrorNumber::kInvalidPicture,
                         "cannot make a picture: its pixels do not match its size");
    }
    // The first surface only wraps the image's bytes, with a pitch of three bytes per pixel. The
    // conversion makes a new surface with its own pixels in the screen's format, so the wrapper is
    // freed at the end of this scope and the image is not needed afterwards.
    const SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgb.data()), image.width, image.height, 24, image.width * 3,
        SDL_PIXELFORMAT_RGB24));
    SurfacePtr converted(rgb != nullptr ? SDL_ConvertSurfaceFormat(rgb.get(), picture_format_, 0)
                                        : nullptr);
    if (converted == nullptr) {
      throw RuntimeError(ErrorNumber::kInvalidPicture,
                         std::string("cannot make a picture: ") + SDL_GetError());
    }
    // With blending off, a blit replaces the window's pixels outright.
    SDL_SetSurfaceBlendMode(converted.get(), SDL_BLENDMODE_NONE);
    return std::make_shared<const SdlPicture>(std::move(converted));
  }

  bool show_picture(const PictureRef& picture) override {
    // Null means show black; a picture made by another platform is refused, and the picture
    // already shown stays in place.
    const auto* sdl_picture = dynamic_cast<const SdlPicture*>(picture.get());
    if (picture != nullptr && sdl_picture == nullptr) return false;
    shown_ = picture;
    // A failed draw is reported, but the picture is still kept in shown_, so a later repaint tries
    // it again.
    return draw_and_present();
  }

  void repaint() override { draw_and_present(); }

  void poll_events(std::vector<InputEvent>& out) override {
    // Drains every queued event without blocking; events that translate ignores add nothing to
    // out.
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) translate(event, out);
  }

  void wait_events(std::vector<InputEvent>& out) override {
    SDL_Event event;
    // Blocks for the first event, then drains the rest without waiting. One call can therefore
    // return several events, or none if only ignored events arrived.
    if (SDL_WaitEvent(&event) != 0) translate(event, out);
    poll_events(out);
  }

  [[noreturn]] void exit_process(int status) override {
    // _exit skips static destructors and atexit handlers, so the window and SDL are shut down here
    // and every C stream is flushed first; the destructor never runs on this path.
    window_.reset();
    SDL_Quit();
    std::fflush(nullptr);
    _exit(status);
  }

 private:
  bool draw_and_present() {
    if (window_ == nullptr) return false;
    // The surface is fetched on every draw because the window's surface may have been replaced
    // since the last one, and shown_ still holds the picture to redraw.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return false;
    // show_picture lets only an SdlPicture or null into shown_, which is what makes this static
    // cast hold.
    const auto* picture = static_cast<const SdlPicture*>(shown_.get());
    // Black is filled only when the picture would not cover the whole window. For example, a
    // 640×480 picture in an 800×600 window gets a fill first, which leaves black bands on the
    // right and at the bottom.
    if (picture == nullptr || picture->width() < surface->w || picture->height() < surface->h) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    if (picture != nullptr) {
      // The picture is placed at the top-left corner, and SDL clips whatever runs past the
      // window's edges.
      SDL_Rect at{0, 0, picture->width(), picture->height()};
      if (SDL_BlitSurface(picture->surface(), nullptr, surface, &at) != 0) return false;
    }
    return SDL_UpdateWindowSurface(window_.get()) == 0;
  }

  void translate(const SDL_Event& sdl, std::vector<InputEvent>& out) {
    InputEvent event;
    switch (sdl.type) {
      // SDL_QUIT and a window-close event both mean a close request; the constructor's hint keeps
      // one close from producing both.
      case SDL_QUIT:
        event.kind = InputEvent::Kind::kCloseRequested;
        break;
      case SDL_WINDOWEVENT:
        if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          event.kind = InputEvent::Kind::kFocusGained;
        } else if (sdl.window.event == SDL_WINDOWEVENT_EXPOSED) {
          event.kind = InputEvent::Kind::kExposed;
        } else if (sdl.window.event == SDL_WINDOWEVENT_CLOSE) {
          event.kind = InputEvent::Kind::kCloseRequested;
        } else {
          return;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        event.button = button_number(sdl.button.button);
        if (event.button == 0) return;
        // A press reports 1 or 2 clicks: SDL's count of 3 gives 2 - 1 = 1, and 4 gives 2 - 0 = 2.
        // Releases carry 0.
        event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::kButtonDown
                                                     : InputEvent::Kind::kButtonUp;
        // SDL counts on (1, 2, 3, ...); a third press starts a new click pair.
        event.clicks = sdl.type == SDL_MOUSEBUTTONDOWN ? 2 - sdl.button.clicks % 2 : 0;
        event.x = sdl.button.x;
        event.y = sdl.button.y;
        // held_ gains the button's bit on a press and loses it on a release, so a button event
        // reports the buttons still down after it; motion events use SDL's own button state
        // instead.
        held_ = sdl.type == SDL_MOUSEBUTTONDOWN ? held_ | button_bit(event.button)
                                                : held_ & ~button_bit(event.button);
        event.buttons_held = held_;
        event.shift_state = shift_state();
        break;
      case SDL_MOUSEMOTION:
        event.kind = InputEvent::Kind::kMotion;
        event.x = sdl.motion.x;
        event.y = sdl.motion.y;
        event.buttons_held = held_buttons(sdl.motion.state);
        event.shift_state = shift_state();
        break;
      case SDL_TEXTINPUT:
        // One text event can carry several characters, and each becomes its own character event.
        append_characters(sdl.text.text, out);
        return;
      case SDL_KEYDOWN: {
        const int character = key_character(sdl.key.keysym.sym);
        // Other key presses produce nothing here; their text comes through SDL_TEXTINPUT.
        if (character < 0) return;
        event.kind = InputEvent::Kind::kCharacter;
        event.character = static_cast<std::uint8_t>(character);
        break;
      }
      default:
        return;
    }
    out.push_back(event);
  }

  WindowPtr window_;
  Uint32 picture_format_ = SDL_PIXELFORMAT_RGB888;
  PictureRef shown_;  // kept so a repaint can redraw a lost surface
  int held_ = 0;      // buttons down, as InputEvent::buttons_held
  X11Icon icon_;
};

}  // namespace

std::unique_ptr<Platform> make_sdl_platform() {
  // Constructing the platform starts SDL video, so this call throws when no display can be opened.
  return std::make_unique<SdlPlatform>();
}

}  // namespace runtime
