// A steady frame of the hall, and of the whole game scene, allocates nothing. This program
// replaces operator new with one that counts the allocations made while frames run (in this
// program only, so the other test programs keep the ordinary allocator); under the address
// sanitizer a malloc hook counts every malloc too (SQLite's, fmt's, the C library's).
#include <execinfo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "app/assembly/StageSaves.h"
#include "hall/HallFacts.h"
#include "hall/hall_world.h"
#include "hud/NewUI_Start.h"

// The sanitizer's hooks, when the program is built with it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*)) __attribute__((weak));
extern "C" void __sanitizer_symbolize_pc(void*, const char*, char*, std::size_t) __attribute__((weak));

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
std::atomic<long> g_mallocs{0};
bool g_hooked = false;  // the sanitizer's malloc hook is in
// Where the first allocations came from, one stack a site, for the failure message.
constexpr int kSites = 24, kDepth = 40;
struct Site {
  void* stack[kDepth];
  int depth = 0;
  long count = 0;
};
Site g_sites[kSites];
int g_siteCount = 0;

void note() {
  g_counting = false;  // backtrace may allocate
  void* stack[kDepth];
  const int depth = backtrace(stack, kDepth);
  bool known = false;
  for (int i = 0; i < g_siteCount && !known; ++i)
    if (g_sites[i].depth == depth && std::equal(stack, stack + depth, g_sites[i].stack)) known = true, ++g_sites[i].count;
  if (!known && g_siteCount < kSites) {
    Site& s = g_sites[g_siteCount++];
    std::copy(stack, stack + depth, s.stack);
    s.depth = depth;
    s.count = 1;
  }
  g_counting = true;
}

void* counted(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) {
    ++g_allocations;
    if (!g_hooked) note();
  }
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

// Over-aligned types (scene objects, tween memory) come through here.
void* countedAligned(std::size_t size, std::align_val_t align) {
  if (g_counting.load(std::memory_order_relaxed)) {
    ++g_allocations;
    if (!g_hooked) note();
  }
  const auto a = static_cast<std::size_t>(align);
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a + (size ? 0 : a));
  if (!p) throw std::bad_alloc();
  return p;
}

void* countedNothrow(std::size_t size) noexcept {
  try {
    return counted(size);
  } catch (...) {
    return nullptr;
  }
}

// Every malloc, operator new's included, when the sanitizer calls this hook.
void mallocHook(const volatile void*, std::size_t) {
  if (g_counting.load(std::memory_order_relaxed)) {
    ++g_mallocs;
    note();
  }
}
void freeHook(const volatile void*) {}  // the sanitizer takes both hooks or neither
const bool g_installed = g_hooked = __sanitizer_install_malloc_and_free_hooks &&
                                    __sanitizer_install_malloc_and_free_hooks(mallocHook, freeHook) != 0;

// The stacks of the first allocations' sites, with names (inlined calls too) where the
// sanitizer can give them, else addresses for addr2line.
std::string sites() {
  const bool was = g_counting.exchange(false);
  // The counter's own frames and the library's are left out; the test's end the stack.
  auto skipped = [](std::string_view f) {
    for (std::string_view p : {"std::", "__", "mallocHook", "note", "counted", "operator new", "void std::"})
      if (f.starts_with(p)) return true;
    return false;
  };
  std::string out;
  for (int k = 0; k < g_siteCount; ++k) {
    const Site& site = g_sites[k];
    out += std::to_string(site.count) + " from:\n";
    int shown = 0;
    for (int i = 1; i < site.depth && shown < 6; ++i) {
      if (!__sanitizer_symbolize_pc) {
        char** names = backtrace_symbols(site.stack + i, 1);
        out += std::string("  ") + (names ? names[0] : "?") + "\n";
        std::free(names);
        ++shown;
        continue;
      }
      // A return address points after its call; one byte back lies inside it. The inlined
      // calls come one after another, each ended by a zero.
      char frames[4096] = {};
      __sanitizer_symbolize_pc(static_cast<char*>(site.stack[i]) - 1, "%f %S", frames, sizeof frames - 1);
      for (const char* f = frames; *f && shown < 6; f += std::strlen(f) + 1) {
        if (std::string_view(f).find("countFrames") != std::string_view::npos) shown = 6;
        if (skipped(f) || shown == 6) continue;
        out += std::string("  ") + f + "\n";
        ++shown;
      }
    }
  }
  g_counting = was;
  return out;
}

// Counts the allocations of whatever runs while it is alive: operator new's, and (when the
// sanitizer's hook is in) every malloc.
struct Counting {
  Counting() {
    g_allocations = 0;
    g_mallocs = 0;
    g_counting = true;
  }
  ~Counting() { g_counting = false; }
  long count() const { return g_allocations.load(); }
  long mallocs() const { return g_mallocs.load(); }
};

// What a span of frames allocated: operator new's count, malloc's (0 without the sanitizer's
// hook) and the first sites.
struct Span {
  long news = 0, mallocs = 0;
  std::string sites;
};

// Counts what `frame` allocates, `frames` times over; `between` runs uncounted before each.
template <class Frame, class Between>
Span countFrames(int frames, Frame&& frame, Between&& between) {
  g_siteCount = 0;
  Span span;
  for (int i = 0; i < frames; ++i) {
    between();
    Counting counting;
    frame();
    span.news += counting.count();
    span.mallocs += counting.mallocs();
  }
  span.sites = sites();
  return span;
}
template <class Frame>
Span countFrames(int frames, Frame&& frame) {
  return countFrames(frames, frame, [] {});
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedNothrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedNothrow(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t size, std::align_val_t a) { return countedAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAligned(size, a); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// The hall full to its cap with the security check held (a scan takes longer than the test):
// every queue is full and nobody comes or goes, while the passengers' animations, state
// machines, patience timers, the passenger manager's spawn checks (delayed calls), the
// elevators, the physics and the save's frame commit all run every frame.
TEST(SteadyFrame, AFullHallWaitingAtSecurityAllocatesNothingFor600Frames) {
  engine::log::setConsole(false);
  hall_test::HallWorld hall([](config::ConfigSet& s) {
    for (auto& scan : s.tmpAnJianData.dataArray) scan.Speed = 100000;
  });
  NpcGetOutToShow& manager = hall.manager();
  manager.CanGo();
  ASSERT_TRUE(hall.until([&] { return static_cast<int>(manager.AllNpc.size()) > manager.cap(); }, 300))
      << "the hall never filled";
  hall.seconds(60);  // the last ones reach the queue
  const size_t people = manager.AllNpc.size();
  const size_t objects = hall.world->objectCount();

  const Span span = countFrames(600, [&] { hall.step(); });
  EXPECT_EQ(span.news, 0) << span.sites;
  EXPECT_EQ(manager.AllNpc.size(), people);
  EXPECT_EQ(hall.world->objectCount(), objects);
}

// The window's part of a frame, building the draw list of the full hall through a camera with an
// interface on top, allocates nothing either once it has its storage.
TEST(SteadyFrame, TheDrawListOfAFullHallAllocatesNothing) {
  engine::log::setConsole(false);
  hall_test::HallWorld hall([](config::ConfigSet& s) {
    for (auto& scan : s.tmpAnJianData.dataArray) scan.Speed = 100000;
  });
  engine::World& w = *hall.world;
  w.screen() = {540, 960};
  engine::GameObject& cam = w.createObject("HallCamera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 6, -30});
  cam.addComponent<engine::Camera>().fieldOfView = 40;
  engine::GameObject& canvas = w.createObject("Canvas");
  canvas.addComponent<engine::CanvasScaler>();
  canvas.addComponent<engine::Canvas>();
  engine::GameObject& counter = w.createObject("Gold", &canvas);
  counter.addComponent<engine::RectTransform>().setSizeDelta({200, 60});
  counter.addComponent<engine::Image>().setSprite("NewUI/HUD/CounterBack");
  engine::GameObject& label = w.createObject("Label", &counter);
  label.addComponent<engine::RectTransform>().stretchToParent();
  label.addComponent<engine::Text>().setText("500");
  NpcGetOutToShow& manager = hall.manager();
  manager.CanGo();
  ASSERT_TRUE(hall.until([&] { return static_cast<int>(manager.AllNpc.size()) > manager.cap(); }, 300));
  hall.seconds(60);

  engine::render::DrawListBuilder builder;
  engine::render::DrawList list;
  for (int i = 0; i < 3; ++i) builder.build(w, list);  // the storage grows to its size once
  ASSERT_GT(list.sceneCommands, 20u);
  const Span span = countFrames(300, [&] { builder.build(w, list); }, [&] { hall.step(); });
  EXPECT_EQ(span.news, 0) << span.sites;
}

// The whole game scene as the station program plays it late in the game: the level-21 save on
// the file store, past the tutorial, the HUD up, the hall at its passenger cap of 40, every coin
// taken as it lands. After a warm-up, three simulated minutes of frames, in which passengers come
// and go, trains arrive and leave and coins land and are collected, allocate nothing.
TEST(SteadyFrame, TheWholeSceneAtLevel21WithTheHudUpAllocatesNothing) {
  engine::log::setConsole(false);
  stage::HeadlessGame game(stage::kLevel21, 12345, true, stage::stockLevel21);
  game.fillHall();
  ASSERT_NE(NewUI_Start::Ins, nullptr) << "the HUD is not up";
  NpcGetOutToShow& manager = *AllRoomMain::ins->tmpMeShowNPC.get();
  ASSERT_GE(static_cast<int>(manager.AllNpc.size()), manager.cap());
  ASSERT_EQ(manager.cap(), 40);
  game.run(180);  // a warm-up: pools, scratch lists and reserved storage reach their size

  int trainsIn = 0, trainsComing = 0, coinsLanded = 0, coinsTaken = 0;
  HallFacts& facts = *hall::facts();
  Subscriptions watch;
  watch.add(facts.trainArrived, [&](const ItemGKYangCHneg&) { ++trainsIn; });
  watch.add(facts.trainComing, [&] { ++trainsComing; });
  watch.add(facts.coinLanded, [&](OutMoney&) { ++coinsLanded; });
  watch.add(facts.coinFlightEnded, [&](int) { ++coinsTaken; });
  const long long served = manager.peopleOut;

  const Span span = countFrames(3 * 60 * 60, [&] { game.world().step(); });
  EXPECT_EQ(span.news, 0) << span.sites;
  EXPECT_EQ(span.mallocs, 0) << span.sites;
  EXPECT_GT(manager.peopleOut - served, 20) << "passengers came and went";
  EXPECT_GT(trainsIn, 0);
  EXPECT_GT(trainsComing, 0);
  EXPECT_GT(coinsLanded, 10);
  EXPECT_GT(coinsTaken, 10);
}

// The counter itself counts (so a zero above means something).
TEST(SteadyFrame, TheCounterSeesAnAllocation) {
  static std::string* volatile kept = nullptr;
  Counting counting;
  kept = new std::string(100, 'x');
  long n = counting.count();
  delete kept;
  EXPECT_GE(n, 1);
  if (g_hooked) {
    static void* volatile raw = nullptr;
    Counting mallocCounting;
    raw = std::malloc(64);
    n = mallocCounting.mallocs();
    std::free(raw);
    EXPECT_GE(n, 1);
  }
}

}  // namespace
