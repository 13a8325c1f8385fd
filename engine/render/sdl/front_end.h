#pragma once
// The window front-end: SDL's events become the world's input (through InputMapper), the world
// steps in fixed steps for the real time that passed (at most a few per frame, so a stall does
// not make the game race to catch up), and every frame is drawn from the world. Escape or closing
// the window ends it after the running step, whose commit has saved the game.
//
// Tests drive it without a display: SDL_VIDEODRIVER=offscreen (or dummy) and the software
// renderer, events pushed with SDL_PushEvent and read back through pumpEvents().
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/ad_dialog.h"
#include "engine/render/draw_list.h"
#include "engine/render/input_mapper.h"
#include "engine/render/sdl/sdl_renderer.h"

namespace engine {

class World;

namespace render {

class FrontEnd {
 public:
  struct Options {
    int width = 540, height = 960;
    bool window = true;     // false: an off-screen picture, no display needed
    bool software = false;  // the software renderer even where a GPU is there
    std::filesystem::path font;  // empty: interfaceFont(world)
    std::optional<std::filesystem::path> emojiFont;  // none: emojiFont(world); empty: icons as shapes
    std::string title = "Station";
    bool fitToDisplay = true;  // a window taller than the screen is made smaller, the same shape
  };
  static constexpr int kMaxStepsPerFrame = 6;
  // An interface object of this name is the joystick the direction keys push; without one they
  // push from the lower middle of the window.
  static constexpr const char* kJoystickName = "Joystick";

  // Null, with the reason in *error (naming what to install or set), when it cannot start.
  static std::unique_ptr<FrontEnd> open(World& world, const Options& options, std::string* error);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // The window's own event path.
  void handle(const SDL_Event& event);
  void pumpEvents();
  // One fixed step with the input gathered so far.
  void step();
  // Builds the frame from the world, adds the ad dialog, draws and shows it.
  void drawFrame();
  // Events, then as many steps as `realSeconds` make up (capped), then a frame.
  void frame(double realSeconds);
  // Plays in real time until the window closes or, when given, the world's time reaches seconds.
  void run(std::optional<double> seconds, const std::function<std::string(World&)>& summary = {});
  // Commits the save data now.
  void save();

  bool quitRequested() const { return quit_; }
  SdlRenderer& renderer() { return *renderer_; }
  AdDialog& ads() { return ads_; }
  InputMapper& input() { return input_; }
  const DrawList& drawList() const { return list_; }
  SDL_Window* window() const { return window_; }
  World& world() { return world_; }

 private:
  FrontEnd(World& world) : world_(world) {}
  Vec2 toPixels(float x, float y) const;
  void resized();
  double realNow() const;

  World& world_;
  SDL_Window* window_ = nullptr;
  bool ownsVideo_ = false;
  std::unique_ptr<SdlRenderer> renderer_;
  DrawListBuilder builder_;
  DrawList list_;
  InputMapper input_;
  AdDialog ads_;
  bool quit_ = false;
  bool ctrl_ = false;
  bool redraw_ = true;
  double carry_ = 0;
  uint64_t startTicks_ = 0;
};

}  // namespace render
}  // namespace engine
