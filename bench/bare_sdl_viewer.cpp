// A bare SDL program as a yardstick for start-up: decodes the 24 frames straight into the
// screen's format, shows frame 0 and waits for the end.
#include <SDL.h>
#include <turbojpeg.h>

#include <string>
#include <vector>

#include "tests/support/frame_files.h"

// The only argument, argv[1], is the frames directory that test_support::frame_path builds each
// frame's path from; any other argument count exits with 1 before anything is decoded.
int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // as the viewer: no OpenGL probe
  if (argc != 2 || SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  tjhandle decoder = tjInitDecompress();
  std::vector<SDL_Surface*> frames;
  // All 24 frames are decoded before the window exists, so the time to the first picture includes
  // every decode.
  for (int frame = 0; frame < 24; ++frame) {
    const std::vector<unsigned char> jpeg =
        test_support::read_file(test_support::frame_path(argv[1], frame));
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    // The header is read first to learn the frame's size, which sizes the surface that the pixels
    // are decoded straight into.
    if (tjDecompressHeader3(decoder, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                            &colorspace) != 0) {
      return 1;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (tjDecompress2(decoder, jpeg.data(), jpeg.size(),
                      static_cast<unsigned char*>(surface->pixels), width, surface->pitch, height,
                      TJPF_BGRX, 0) != 0) {
      return 1;
    }
    frames.push_back(surface);
  }
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1024, 768, SDL_WINDOW_BORDERLESS);
  if (window == nullptr) return 1;
  // The window surface is looked up on every draw rather than kept.
  auto show = [&] {
    SDL_BlitSurface(frames[0], nullptr, SDL_GetWindowSurface(window), nullptr);
    SDL_UpdateWindowSurface(window);
  };
  show();
  // The loop ends on SDL_QUIT or when SDL_WaitEvent fails. Only an expose event redraws frame 0.
  for (SDL_Event event; SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT;) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) show();
  }
  SDL_Quit();
  return 0;
}
