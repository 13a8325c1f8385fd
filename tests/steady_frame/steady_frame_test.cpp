// A steady frame of the hall allocates nothing. This program replaces operator new with one that
// counts the allocations made while frames run (in this program only, so the other test
// programs keep the ordinary allocator).
#include <execinfo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/camera.h"
#include "engine/log.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "hall/hall_world.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
// Where the first counted allocation came from, for the failure message.
void* g_firstStack[32];
int g_firstDepth = 0;

void* counted(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed) && g_allocations.fetch_add(1) == 0) {
    g_counting = false;  // backtrace may allocate
    g_firstDepth = backtrace(g_firstStack, 32);
    g_counting = true;
  }
  void* p = std::malloc(size ? size : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

// Over-aligned types (scene objects, tween memory) come through here.
void* countedAligned(std::size_t size, std::align_val_t align) {
  if (g_counting.load(std::memory_order_relaxed) && g_allocations.fetch_add(1) == 0) {
    g_counting = false;
    g_firstDepth = backtrace(g_firstStack, 32);
    g_counting = true;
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

// The stack of the first allocation; run it through addr2line for names.
std::string firstStack() {
  std::string out;
  char** names = backtrace_symbols(g_firstStack, g_firstDepth);
  for (int i = 1; names && i < g_firstDepth; ++i) out += std::string("  ") + names[i] + "\n";
  std::free(names);
  return out;
}

// Counts the allocations of whatever runs while it is alive.
struct Counting {
  Counting() {
    g_allocations = 0;
    g_firstDepth = 0;
    g_counting = true;
  }
  ~Counting() { g_counting = false; }
  long count() const { return g_allocations.load(); }
};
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

  long allocations = 0;
  std::string where;
  for (int frame = 0; frame < 600; ++frame) {
    Counting counting;
    hall.step();
    if (counting.count() > 0 && where.empty()) where = "frame " + std::to_string(frame) + ":\n" + firstStack();
    allocations += counting.count();
  }
  EXPECT_EQ(allocations, 0) << "first allocation in " << where;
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
  long allocations = 0;
  std::string where;
  for (int frame = 0; frame < 300; ++frame) {
    hall.step();
    Counting counting;
    builder.build(w, list);
    if (counting.count() > 0 && where.empty()) where = "frame " + std::to_string(frame) + ":\n" + firstStack();
    allocations += counting.count();
  }
  EXPECT_EQ(allocations, 0) << "first allocation in " << where;
}

// The counter itself counts (so a zero above means something).
TEST(SteadyFrame, TheCounterSeesAnAllocation) {
  static std::string* volatile kept = nullptr;
  Counting counting;
  kept = new std::string(100, 'x');
  long n = counting.count();
  delete kept;
  EXPECT_GE(n, 1);
}

}  // namespace
