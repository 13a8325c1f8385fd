/*
 * Runs the game in a window or renders it off screen. FrontEnd::open sets up SDL, the window and
 * the renderer; each frame then passes SDL events to the input mapper, advances the world in fixed
 * steps for the real time that has passed, and draws if something may have changed. While an ad
 * dialog is open it takes the clicks and the game gets no input, though the world goes on
 * stepping. A screenshot run skips the events and the real clock: it makes a set number of steps
 * and draws once.
 */
#include "engine/render/sdl/front_end.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/log.h"
#include "engine/platform/desktop_sdk.h"
#include "engine/prefs_store.h"
#include "engine/render/front_end.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine::render {

namespace {

// The key names the input mapper receives are SDL's in lower case, such as "a" or "left shift".
// tolower needs the unsigned char cast, as a negative char is outside its domain.
std::string keyName(SDL_Keycode key) {
  std::string n = SDL_GetKeyName(key);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return n;
}

InputMapper::Button buttonOf(Uint8 b) {
  // Buttons other than right and middle, extra side buttons included, count as left.
  return b == SDL_BUTTON_RIGHT ? InputMapper::Button::Right : b == SDL_BUTTON_MIDDLE ? InputMapper::Button::Middle : InputMapper::Button::Left;
}

}  // namespace

// Returns null on failure. The early returns need no clean-up of their own, because the destructor
// releases whatever `fe` had acquired by then.
std::unique_ptr<FrontEnd> FrontEnd::open(World& world, const Options& o, std::string* error) {
  std::unique_ptr<FrontEnd> fe(new FrontEnd(world));
  std::filesystem::path font = o.font.empty() ? interfaceFont(world) : o.font;
  std::filesystem::path emoji = o.emojiFont ? *o.emojiFont : emojiFont(world);
  if (o.window) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error)
          *error = fmt::format("cannot open a window: {} (is there a display? --headless and --screenshot need none)",
                               SDL_GetError());
        return nullptr;
      }
      // Recorded only when the video subsystem was started here, so the destructor does not shut
      // down one that the host program had already started.
      fe->ownsVideo_ = true;
    }
    int w = o.width, h = o.height;
    SDL_Rect usable;
    if (o.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100 && h > usable.h * 0.95) {
      // A portrait phone does not fit a laptop's screen: the same shape, smaller.
      float k = usable.h * 0.95f / h;
      w = static_cast<int>(w * k);
      h = static_cast<int>(h * k);
    }
    fe->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (!fe->window_) {
      if (error) *error = fmt::format("cannot open a window: {}", SDL_GetError());
      return nullptr;
    }
    fe->renderer_ = SdlRenderer::forWindow(fe->window_, o.software, font, error, emoji);
  } else {
    fe->renderer_ = SdlRenderer::offscreen(o.width, o.height, font, error, emoji);
  }
  if (!fe->renderer_) return nullptr;
  fe->startTicks_ = SDL_GetPerformanceCounter();
  // Gives the world its screen size before the first step or draw uses it.
  fe->resized();
  if (o.window) {
    // The desktop SDK's ads show as the window's dialog instead of closing on a timer.
    DesktopSdkSetup setup = desktop_sdk::currentSetup();
    // The callback holds a bare pointer to this front-end, so the destructor has to take it out of
    // the setup again. Starting from the current setup keeps its other settings.
    FrontEnd* self = fe.get();
    setup.showAd = [self](DesktopAdShow show) {
      self->ads_.open(std::move(show), self->realNow());
      // Key and button releases do not reach the mapper while the dialog is open, so whatever is
      // held now would otherwise stay held after it closes.
      self->input_.releaseAll();
    };
    desktop_sdk::setup(std::move(setup));
    log::info(fmt::format("front-end: {} x {} window, renderer '{}'", fe->renderer_->width(), fe->renderer_->height(),
                          fe->renderer_->driverName()));
  }
  return fe;
}

FrontEnd::~FrontEnd() {
  if (window_) {
    DesktopSdkSetup setup = desktop_sdk::currentSetup();
    setup.showAd = nullptr;
    desktop_sdk::setup(std::move(setup));
  }
  // The renderer draws into the window, so it goes first, then the window, and the video subsystem
  // last.
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Real seconds since open, independent of the world's clock; the ad dialog is timed by it.
double FrontEnd::realNow() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void FrontEnd::resized() {
  renderer_->resize(renderer_->width(), renderer_->height());
  // The world lays out in the renderer's pixels, which may differ from the window's own units.
  world_.screen() = {renderer_->width(), renderer_->height()};
}

// Mouse events come in window units. On a high-density display a 450-unit window may have 900
// pixels, so x = 100 becomes 200. A window size of zero falls back to a factor of 1 instead of
// dividing by zero.
Vec2 FrontEnd::toPixels(float x, float y) const {
  if (!window_) return {x, y};
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  float kx = ww > 0 ? static_cast<float>(renderer_->width()) / ww : 1;
  float ky = wh > 0 ? static_cast<float>(renderer_->height()) / wh : 1;
  return {x * kx, y * ky};
}

namespace {

// A window that loses the player's attention may be closed or killed next: what waits of the
// routine changes goes to the file now. A failure is logged by the store and retried later.
void commitNow(World& world) {
  if (PrefsStore* p = world.prefs()) p->commit();
}

}  // namespace

void FrontEnd::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized(), redraw_ = true;
      else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) redraw_ = true;
      else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseAll(), commitNow(world_);
      else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) commitNow(world_);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      commitNow(world_);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      SDL_Keycode k = e.key.keysym.sym;
      // Tracked ahead of the dialog check below, so the Ctrl state is still right when the dialog
      // closes. Escape likewise quits even with the dialog open.
      if (k == SDLK_LCTRL || k == SDLK_RCTRL) ctrl_ = e.type == SDL_KEYDOWN;
      if (e.type == SDL_KEYDOWN && k == SDLK_ESCAPE) {
        quit_ = true;
        break;
      }
      if (e.key.repeat || ads_.isOpen()) break;
      if (e.type == SDL_KEYDOWN) {
        // The keys push from the joystick's own centre when the interface shows one.
        GameObject* stick = world_.find(kJoystickName);
        RectTransform* rt = stick ? RectTransform::of(*stick) : nullptr;
        if (rt) {
          Rect r = rt->screenRect();
          // The rectangle's y counts up from the bottom while input positions count down from the
          // top. On a 1600-pixel screen, a stick with y = 200 and height 300 has its centre at
          // 1600 - 350 = 1250.
          input_.setJoystickCentre(Vec2{r.x + r.width / 2, static_cast<float>(world_.screen().height) - (r.y + r.height / 2)});
        } else {
          input_.setJoystickCentre(std::nullopt);
        }
      }
      if (e.type == SDL_KEYDOWN) input_.keyDown(keyName(k));
      else input_.keyUp(keyName(k));
      break;
    }
    case SDL_MOUSEMOTION:
      if (!ads_.isOpen()) input_.mouseMoved(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      if (ads_.isOpen()) {
        // The dialog is modal: it takes every click, and acts on the release over a button.
        if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT)
          ads_.click(p.x, p.y, renderer_->width(), renderer_->height());
        break;
      }
      bool ctrl = ctrl_ || (SDL_GetModState() & KMOD_CTRL);
      if (e.type == SDL_MOUSEBUTTONDOWN) input_.mouseDown(buttonOf(e.button.button), p, ctrl);
      else input_.mouseUp(buttonOf(e.button.button), p);
      break;
    }
    case SDL_MOUSEWHEEL:
      // Smooth wheels and touchpads report fractions in preciseY; the whole-step value is used
      // when that is zero.
      if (!ads_.isOpen()) input_.wheel(e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y));
      break;
    default:
      break;
  }
}

void FrontEnd::pumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

// Sends only the differences: with {w, a} held and {a, d} wanted, w goes up, d goes down and a is
// not touched. The caller must pass the same `held` each time, as it is the record of what was
// pressed.
void FrontEnd::holdKeys(std::vector<std::string>& held, const std::vector<std::string>& wanted) {
  for (const std::string& k : held)
    if (std::find(wanted.begin(), wanted.end(), k) == wanted.end()) input_.keyUp(k);
  for (const std::string& k : wanted)
    if (std::find(held.begin(), held.end(), k) == held.end()) input_.keyDown(k);
  held = wanted;
}

void FrontEnd::step() {
  // Input is handed over before the step, so the step already acts on it.
  input_.beforeStep(world_);
  world_.step();
}

void FrontEnd::drawFrame() {
  builder_.build(world_, list_);
  // Added after the world's own commands, so the dialog comes last in the list.
  ads_.appendTo(list_, realNow());
  renderer_->draw(list_);
  renderer_->present();
}

void FrontEnd::frame(double realSeconds) {
  pumpEvents();
  const double fixed = world_.clock().fixedStep;
  // Time that does not fill a step waits for the next frame. With a step of 0.02 s, a frame of
  // 0.05 s makes two steps and carries 0.01 s over.
  carry_ += std::max(0.0, realSeconds);
  int steps = 0;
  while (carry_ >= fixed && steps < kMaxStepsPerFrame && !quit_) {
    step();
    carry_ -= fixed;
    ++steps;
  }
  // Without this, steps that take longer than the time they simulate would pile up an ever larger
  // debt. At most one step is carried on.
  if (steps == kMaxStepsPerFrame) carry_ = std::min(carry_, fixed);  // a stall: the backlog is dropped
  // Nothing changed without a step, unless the window was exposed or resized, or the dialog's bar
  // is filling.
  if (steps > 0 || redraw_ || ads_.isOpen()) drawFrame();
  redraw_ = false;
}

// `seconds` and the summaries go by the world's time, not real time, so after a stall the run
// lasts longer on the wall clock. The limit is tested after a frame, so at least one is run unless
// quit_ is already set.
void FrontEnd::run(std::optional<double> seconds, const std::function<std::string(World&)>& summary) {
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  double nextSummary = 10;
  while (!quit_) {
    auto now = clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    frame(dt);
    if (summary && world_.time() >= nextSummary) {
      // Not flushed line by line: on a terminal each line shows as it is printed, and into a file
      // the lines go in whole blocks instead of dirtying the file's last disk page every 10 s.
      std::printf("station: %.0f s: %s\n", world_.time(), summary(world_).c_str());
      nextSummary += 10;
    }
    if (seconds && world_.time() >= *seconds) break;
    // Without vsync (the software renderer) the loop would spin: wait for the next step.
    double ahead = world_.clock().fixedStep - carry_ - std::chrono::duration<double>(clock::now() - now).count();
    if (ahead > 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
  }
  save();
}

void FrontEnd::save() {
  // A world without a prefs store has nothing to write and is not an error.
  if (PrefsStore* p = world_.prefs(); p && !p->commit()) log::error("front-end: the save data could not be written at exit");
}

int runFrontEnd(World& world, const FrontEndRun& run) {
  // Keeps SDL from catching SIGINT and SIGTERM and turning them into quit events. SDL reads the
  // hint when it starts, so it must be set before open.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (run.software) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  FrontEnd::Options o;
  o.width = run.width;
  o.height = run.height;
  o.window = !run.screenshot;
  o.software = run.software || run.screenshot.has_value();
  std::string error;
  auto fe = FrontEnd::open(world, o, &error);
  if (!fe) {
    std::fprintf(stderr, "station: %s\n", error.c_str());
    return 1;
  }
  if (run.screenshot) {
    const double fixed = world.clock().fixedStep;
    // Adding 0.5 rounds to the nearest step, so a quotient that lands at 49.9999 through rounding
    // still gives 50 frames rather than 49.
    const int64_t frames = static_cast<int64_t>(run.seconds.value_or(1.0) / fixed + 0.5);
    std::vector<std::string> held;
    for (int64_t f = 0; f < frames; ++f) {
      // Asked again before every step, so the keys can depend on what the world has become.
      if (run.keysHeld) fe->holdKeys(held, run.keysHeld(world));
      fe->step();
    }
    // The steps above draw nothing; only the final state becomes a picture.
    fe->drawFrame();
    if (!fe->renderer().savePng(*run.screenshot, &error)) {
      std::fprintf(stderr, "station: cannot write the screenshot %s: %s\n", run.screenshot->string().c_str(), error.c_str());
      return 1;
    }
    std::printf("station: wrote %s (%d x %d)\n", run.screenshot->string().c_str(), fe->renderer().width(), fe->renderer().height());
    return 0;
  }
  fe->run(run.seconds, run.summary);
  return 0;
}

}  // namespace engine::render
