// The station program: builds the game's scene and runs it, in a window (engine/render/front_end.h)
// or, with --headless, without one as fast as the machine allows.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/core.h>

#include "engine/assets.h"
#include "engine/data_dir.h"
#include "engine/data_lock.h"
#include "engine/log.h"
#include "engine/platform/desktop_sdk.h"
#include "engine/prefs_store.h"
#include "engine/render/front_end.h"
#include "engine/scene_registry.h"
#include "app/assembly/Screens.h"
#include "core/GameMain.h"
#include "framework/common_tool.h"
#include "hall/CoinCollector.h"
#include "engine/world.h"
#include "app/assembly/PressScript.h"

namespace {

const char* kHelp = R"(Usage: station [options]

Runs the station hall game.

Options:
  --headless         run without a window and without pacing to real time, as fast as the machine
                     allows
  --seconds N        stop after N simulated seconds (default: 60 with --headless, else run until
                     the window is closed)
  --screenshot FILE  run N seconds (--seconds, default 1) headless with the renderer, then write
                     the last frame to FILE as a PNG
  --size WxH         the window's or the screenshot's size in pixels (default: 540x960)
  --screen NAME      open one screen of the game as a player reaches it (a pop-up, a panel, a
                     moment of a race), on a save made for it and kept in memory: the save in the
                     data folder is neither read nor changed, and network time is not asked. The
                     screen's own taps and waits run first; --seconds then counts on from there
  --list-screens     print the screens --screen knows, one a line with what each shows, and exit
  --software         draw with the software renderer even where there is a GPU
  --data-dir DIR     keep the save data in DIR (default: $XDG_DATA_HOME/station or
                     ~/.local/share/station)
  --seed S           seed of the random source, for a reproducible run (default: taken from the
                     clock, so that each launch draws afresh; --verbose logs it; 12345 with
                     --screen, so that a screen looks the same each time)
  --assets DIR       the asset folder that holds Resources/ (default: the source tree's assets/)
  --time-site URL    the site whose Date header gives network time, or "none" to use the local
                     clock (default: the one in assets/Resources/Settings/Time.json)
  --collect-coins    tap every coin in the hall as soon as it lands
  --press PATH       press the button at PATH (below GameScene/Canvas/Main/, e.g.
                     WindowUI/UI_ManHua/Page1/Tap) once it shows and can be pressed; repeated,
                     the presses are made in order, half a second apart at least
  --hold KEY[:S]     with --screenshot: hold KEY (w, a, s, d or an arrow: up, down, left, right)
                     down once every --press is made, for S seconds or to the end of the run;
                     may be repeated
  --save-every S     write routine progress (coin income, the last-seen time) to the save at most
                     every S seconds of wall time; purchases, rewards and results are written at
                     once (default: 8; 0 writes every change at the end of its frame)
  --verbose          print every line of the game's log (warnings and errors are always shown)
  --help             show this help and exit

In the window the mouse is a finger (the right button, or Ctrl with the left, pinches; the wheel
zooms), WASD or the arrow keys push the joystick, and Escape saves and quits.

At the end the program prints one summary line. Exit status: 0 for a good run; 1 when the game
could not start (assets, save data, a folder another process uses, the scene) or when progress
could not be saved; 2 for bad options.
)";

struct Options {
  bool headless = false;
  std::optional<double> seconds;
  std::optional<std::string> dataDir;
  std::optional<uint32_t> seed;  // none: taken from the clock at launch
  std::optional<std::string> assets;
  std::optional<std::string> timeSite;
  bool verbose = false;
  bool collectCoins = false;
  std::vector<std::string> presses;
  std::vector<PressScript::Hold> keys;
  std::optional<double> saveEvery;
  std::optional<std::string> screenshot;
  int width = 540, height = 960;
  bool software = false;
  std::optional<std::string> screen;
};

constexpr uint32_t kScreenSeed = 12345;  // the random source of --screen without --seed

[[noreturn]] void usageError(const std::string& message) {
  std::fprintf(stderr, "station: %s\nTry 'station --help'.\n", message.c_str());
  std::exit(2);
}

double parseSeconds(const std::string& v, const char* option = "--seconds") {
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  if (v.empty() || *end != '\0' || !(d >= 0) || d > 1e9)
    usageError(std::string(option) + " wants a number of seconds, not '" + v + "'");
  return d;
}

void parseSize(const std::string& v, Options& o) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 || h < 64 ||
      w > 8192 || h > 8192)
    usageError("--size wants WIDTHxHEIGHT in pixels (64 to 8192 each), not '" + v + "'");
  o.width = w;
  o.height = h;
}

uint32_t parseSeed(const std::string& v) {
  char* end = nullptr;
  unsigned long long s = std::strtoull(v.c_str(), &end, 10);
  if (v.empty() || *end != '\0' || v[0] == '-' || s > 0xffffffffULL) usageError("--seed wants a whole number from 0 to 4294967295, not '" + v + "'");
  return static_cast<uint32_t>(s);
}

// A seed from the clock: the nanoseconds folded into 32 bits.
uint32_t clockSeed() {
  const auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
                     static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usageError(a + " needs a value");
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      std::exit(0);
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--seconds") {
      o.seconds = parseSeconds(value());
    } else if (a == "--data-dir") {
      o.dataDir = value();
      if (o.dataDir->empty()) usageError("--data-dir wants a folder, not an empty text");
    } else if (a == "--seed") {
      o.seed = parseSeed(value());
    } else if (a == "--assets") {
      o.assets = value();
      if (o.assets->empty()) usageError("--assets wants a folder, not an empty text");
    } else if (a == "--time-site") {
      o.timeSite = value();
      if (o.timeSite->empty()) usageError("--time-site wants a site's address or \"none\", not an empty text");
    } else if (a == "--press") {
      o.presses.push_back(value());
      if (o.presses.back().empty()) usageError("--press wants the path of a button, not an empty text");
    } else if (a == "--hold") {
      const std::string v = value();
      const std::string k = v.substr(0, v.find(':'));
      static const std::array<const char*, 8> kKeys = {"w", "a", "s", "d", "up", "down", "left", "right"};
      if (std::find(kKeys.begin(), kKeys.end(), k) == kKeys.end())
        usageError("--hold wants w, a, s, d, up, down, left or right (and :SECONDS), not '" + v + "'");
      PressScript::Hold h{k};
      if (k.size() < v.size()) h.seconds = parseSeconds(v.substr(k.size() + 1), "--hold");
      o.keys.push_back(h);
    } else if (a == "--collect-coins") {
      o.collectCoins = true;
    } else if (a == "--save-every") {
      o.saveEvery = parseSeconds(value(), "--save-every");
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--screenshot") {
      o.screenshot = value();
    } else if (a == "--size") {
      parseSize(value(), o);
    } else if (a == "--software") {
      o.software = true;
    } else if (a == "--screen") {
      o.screen = value();
      if (!screens::find(*o.screen)) usageError("no screen '" + *o.screen + "' (see --list-screens)");
    } else if (a == "--list-screens") {
      for (const screens::Screen& s : screens::all()) std::printf("%-22s %s\n", s.name.c_str(), s.what.c_str());
      std::exit(0);
    } else {
      usageError("unknown option '" + a + "'");
    }
  }
  if (o.headless && !o.seconds) o.seconds = 60;
  if (!o.keys.empty() && !o.screenshot) usageError("--hold works with --screenshot only");
  return o;
}

// A run ends with what it could not save written down, and the save as the file holds it.
struct SaveOutcome {
  bool saved = true;
  size_t lost = 0;
  std::string why;
};

SaveOutcome finishSave(engine::PrefsStore& prefs) {
  // A fault that came and went (another program briefly holding the file) gets a few more tries.
  for (int attempt = 0; attempt < 5 && prefs.hasPendingChanges(); ++attempt) {
    if (prefs.commit()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!prefs.hasPendingChanges()) return {};
  SaveOutcome out{false, prefs.pendingCount(), prefs.lastCommitError()};
  // What follows (the summary) reports only what the file holds.
  prefs.revertToSaved();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  Options opt = parse(argc, argv);
  // Warnings and errors always reach standard error; --verbose adds the ordinary log.
  engine::log::setConsoleLevel(opt.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);

  // The assets come first: a run that cannot start must not create or touch a save.
  engine::Assets assets(opt.assets ? std::filesystem::path(*opt.assets) : engine::Assets::defaultRoot());
  if (!std::filesystem::is_directory(assets.resourcesDir())) {
    std::fprintf(stderr, "station: no asset folder at %s\n", assets.resourcesDir().string().c_str());
    return 1;
  }

  std::filesystem::path data = engine::dataDir(opt.dataDir ? std::optional<std::filesystem::path>(*opt.dataDir) : std::nullopt);
  std::error_code ec;
  std::filesystem::create_directories(data, ec);
  if (ec) {
    std::fprintf(stderr, "station: cannot create the data folder %s: %s\n", data.string().c_str(), ec.message().c_str());
    return 1;
  }
  // One process per data folder, or the last commit of each key would win and the other's
  // progress would be lost.
  std::string lockProblem;
  auto lock = engine::DataDirLock::acquire(data, "station", lockProblem);
  if (!lock) {
    std::fprintf(stderr, "station: %s; not starting\n", lockProblem.c_str());
    return 1;
  }
  // The folder lock does not see a save another folder reaches through a link: the save file
  // itself is locked too. A screen is shown on a save of its own, in memory.
  const std::filesystem::path saveFile = data / "prefs.sqlite";
  bool saveHeld = false;
  std::unique_ptr<engine::DataDirLock> saveLock;
  if (!opt.screen) saveLock = engine::DataDirLock::acquireFile(saveFile, lockProblem, saveHeld);
  if (saveHeld) {
    std::fprintf(stderr, "station: %s; not starting\n", lockProblem.c_str());
    return 1;
  }
  auto prefs = opt.screen ? engine::PrefsStore::openInMemory() : engine::PrefsStore::open(saveFile, {.exclusive = true});
  if (!prefs) {
    std::fprintf(stderr, "station: cannot open the save data %s (see the error above); nothing was changed\n",
                 saveFile.string().c_str());
    return 1;
  }
  // A recovered save is a new file in the old one's place: the lock moves to it.
  if (prefs->recovery()) {
    saveLock = engine::DataDirLock::acquireFile(saveFile, lockProblem, saveHeld);
    if (saveHeld) {
      std::fprintf(stderr, "station: %s; not starting\n", lockProblem.c_str());
      return 1;
    }
  }

  // Eight seconds keep an hour in the window near 2.5 MB of disk writes while a kill loses little income.
  prefs->setRoutineInterval(opt.saveEvery.value_or(8));

  // The desktop publisher SDK keeps its settings (sdk.json) and analytics log in the data folder.
  engine::desktop_sdk::setup({.dataFolder = data});
  if (opt.timeSite) GameMain::timeSite = *opt.timeSite;
  if (opt.screen) GameMain::timeSite = "none";
  VURovev::Common::CommonTool::SetDeviceIdFolder(data);

  auto started = std::chrono::steady_clock::now();
  engine::WorldOptions wo;
  // Without --seed each launch draws its own (the daily tasks drawn afresh each day among them);
  // the seed is logged so that a run can be played again.
  // A screen is the same picture each time.
  wo.seed = opt.seed ? *opt.seed : opt.screen ? kScreenSeed : clockSeed();
  engine::log::info(fmt::format("station: random seed {}", wo.seed));
  const engine::SceneEntry* scene = engine::SceneRegistry::get();
  if (!scene || !scene->build) {
    std::fprintf(stderr, "station: no game scene is registered\n");
    return 1;
  }
  const screens::Screen* screen = opt.screen ? screens::find(*opt.screen) : nullptr;
  if (screen) {
    // The first launch writes the first-run defaults and the screen's save.
    try {
      engine::World first(wo);
      first.setPrefs(prefs.get());
      first.setAssets(&assets);
      first.screen() = {opt.width, opt.height};
      scene->build(first);
      screens::prepareSave(*screen);
      first.step();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "station: the game scene could not be built: %s\n", e.what());
      return 1;
    }
  }
  engine::World world(wo);
  world.setPrefs(prefs.get());
  world.setAssets(&assets);
  if (!opt.headless || opt.screenshot || screen) world.screen() = {opt.width, opt.height};
  try {
    scene->build(world);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "station: the game scene could not be built: %s\n", e.what());
    // Nothing of a half-built game is saved: the save stays as it was before this launch.
    prefs->revertToSaved();
    return 1;
  }
  if (opt.collectCoins && !hall::collectCoinsAsTheyLand(world)) usageError("--collect-coins needs the station hall");
  if (screen) {
    world.step();
    screens::Player player(world, [&world] { world.step(); });
    if (std::string why = screen->open(player); !why.empty()) {
      std::fprintf(stderr, "station: the screen '%s' could not be opened: %s\n", screen->name.c_str(), why.c_str());
      return 1;
    }
  }
  PressScript* script = assembly::playPressScript(world, opt.presses, opt.keys);

  // The window (or, for a screenshot, the off-screen picture) runs the world itself.
  const bool frontEnd = !opt.headless || opt.screenshot;
  if (frontEnd) {
    engine::render::FrontEndRun run;
    run.seconds = opt.seconds;
    if (opt.screenshot) run.screenshot = std::filesystem::path(*opt.screenshot);
    run.width = opt.width;
    run.height = opt.height;
    run.software = opt.software;
    if (scene && scene->summary) run.summary = scene->summary;
    if (script) run.keysHeld = [script](engine::World&) { return script->keysHeld(); };
    if (int rc = engine::render::runFrontEnd(world, run); rc != 0) return rc;
  }

  const double step = world.clock().fixedStep;
  const int64_t frames = opt.seconds ? static_cast<int64_t>(*opt.seconds / step + 0.5) : -1;
  auto next = std::chrono::steady_clock::now();
  for (int64_t f = 0; !frontEnd && (frames < 0 || f < frames); ++f) {
    world.step();
    if (!opt.headless) {
      next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(step));
      std::this_thread::sleep_until(next);
      if (f % 600 == 599 && scene->summary)
        std::printf("station: %.0f s: %s\n", world.time(), scene->summary(world).c_str());
    }
  }
  const SaveOutcome save = finishSave(*prefs);
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  std::string extra = scene->summary ? scene->summary(world) : "empty scene";
  std::printf("%s\n", fmt::format("station: simulated {:.1f} s in {:.0f} ms ({} frames, {} objects); {}{}", world.time(),
                                  ms, world.frame(), world.objectCount(), extra, save.saved ? "" : " (as saved)")
                          .c_str());
  if (!save.saved) {
    std::fprintf(stderr,
                 "station: %zu changes could not be saved to %s (%s); the progress they hold is lost and the "
                 "summary counts only what was saved\n",
                 save.lost, prefs->file().string().c_str(), save.why.c_str());
    return 1;
  }
  return 0;
}
