// Built instead of the SDL front-end where SDL2, SDL2_ttf or SDL2_image was missing at build time.
#include <cstdio>

#include "engine/render/front_end.h"

namespace engine::render {

int runFrontEnd(World&, const FrontEndRun&) {
  std::fprintf(stderr,
               "station: this build has no window: install libsdl2-dev, libsdl2-ttf-dev, libsdl2-image-dev and "
               "fonts-wqy-microhei (scripts/setup does) and build again; --headless runs without them\n");
  return 1;
}

}  // namespace engine::render
