// Preloaded into the viewer by the icon tests: has the X server refuse the requests that give
// the program icon, as a server short of memory or of request size would. QUARVEL_REFUSE_ICON
// lists what to refuse, separated by commas: "bitmaps" for each of the one-bit icon's bitmaps,
// "second-bitmap" for the second only (the first is made), "property" for _NET_WM_ICON. The
// server itself answers with the error; nothing is faked on the client side.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <sys/auxv.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

bool refusing(std::string_view part) {
  const char* parts = std::getenv("QUARVEL_REFUSE_ICON");
  for (std::string_view list = parts != nullptr ? parts : ""; !list.empty();) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == part) return true;
    list = comma == std::string_view::npos ? "" : list.substr(comma + 1);
  }
  return false;
}

// SDL links Xlib too and makes some of the same calls: only the program's own are refused.
bool called_by_the_program(const void* return_address) {
  Dl_info caller{};
  Dl_info program{};
  return dladdr(return_address, &caller) != 0 &&
         dladdr(reinterpret_cast<const void*>(getauxval(AT_PHDR)), &program) != 0 &&
         caller.dli_fbase == program.dli_fbase;
}

template <typename Function>
Function* next_definition(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" Pixmap XCreateBitmapFromData(Display* display, Drawable drawable, const char* data,
                                        unsigned int width, unsigned int height) {
  static auto* const create =
      next_definition<decltype(XCreateBitmapFromData)>("XCreateBitmapFromData");
  static int asked = 0;  // the program's bitmaps asked for so far
  if (called_by_the_program(__builtin_return_address(0))) {
    ++asked;
    if (refusing("bitmaps") || (refusing("second-bitmap") && asked == 2)) {
      // A pixmap of no size: BadValue.
      width = 0;
      height = 0;
    }
  }
  return create(display, drawable, data, width, height);
}

extern "C" int XChangeProperty(Display* display, Window window, Atom property, Atom type,
                               int format, int mode, const unsigned char* data, int count) {
  static auto* const change = next_definition<decltype(XChangeProperty)>("XChangeProperty");
  if (refusing("property") && called_by_the_program(__builtin_return_address(0)) &&
      property == XInternAtom(display, "_NET_WM_ICON", True)) {
    // As many longs as the largest request the server takes, with the request's header on top
    // of them: BadLength.
    long limit = XExtendedMaxRequestSize(display);
    if (limit == 0) limit = XMaxRequestSize(display);
    const std::vector<long> too_long(static_cast<std::size_t>(limit));
    return change(display, window, property, type, 32, mode,
                  reinterpret_cast<const unsigned char*>(too_long.data()),
                  static_cast<int>(too_long.size()));
  }
  return change(display, window, property, type, format, mode, data, count);
}
