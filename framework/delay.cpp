/*
 * Runs timers from two shared lists of reusable cells, one counting seconds and one counting
 * ticks. Timer and Framer make sure the ticking object exists, take a cell and return a handle to
 * it; Update then advances the running cells until each stops itself and becomes idle. The
 * generation number ties a handle to one use of a cell, and the pool's reset count tells a walk in
 * progress that its list was dropped.
 */
#include "framework/delay.h"

#include "engine/object.h"
#include "engine/world.h"
#include "framework/delay_mono.h"

namespace VURovev::Common {

namespace {
struct Pool {
  Pool() {
    timers.reserve(8);
    framers.reserve(8);
  }
  std::vector<std::shared_ptr<Delay::DelayCell_Time>> timers;
  std::vector<std::shared_ptr<Delay::DelayCell_Frame>> framers;
  engine::ObjectRef ticker;
  uint64_t resets = 0;
};
Pool& pool() {
  static Pool p;
  return p;
}

// Ticks the cells that existed when the walk began; a cell made by a callable meanwhile starts
// counting on the next tick.
template <class Cell>
void tickAll(std::vector<std::shared_ptr<Cell>>& list, float deltaTime) {
  const uint64_t resets = pool().resets;
  const size_t n = list.size();
  // Goes by index because a callable may start a timer and make the vector reallocate. The reset
  // count ends the walk even if the list was refilled after a reset.
  for (size_t i = 0; i < n && i < list.size() && pool().resets == resets; ++i) {
    std::shared_ptr<Cell> cell = list[i];  // kept alive should a callable reset the pool
    if (cell->ActiveState == 1) cell->Tick(deltaTime);
  }
}

template <class Cell, class Value>
DelayHandle take(std::vector<std::shared_ptr<Cell>>& list, Value wait) {
  // Only idle cells are reused; a paused one still belongs to its handle.
  for (auto& cell : list)
    if (cell->ActiveState == 0) {
      cell->SetData(wait);
      return DelayHandle(std::static_pointer_cast<Delay::DelayCell>(cell));
    }
  auto cell = std::make_shared<Cell>();
  cell->SetData(wait);
  list.push_back(cell);
  return DelayHandle(std::static_pointer_cast<Delay::DelayCell>(cell));
}
}  // namespace

void Delay::DelayCell::finish() {
  ActiveState = 0;
  ++generation;
  action_update = nullptr;
}

void Delay::DelayCell::Stop(bool docomplete) {
  // Taken out and the cell made idle before the call, so the completion may start a new timer on
  // this same cell without having its settings wiped afterwards.
  std::function<void()> complete = std::move(action_complete);
  action_complete = nullptr;
  finish();
  if (docomplete && complete) complete();
}

void Delay::DelayCell_Time::SetData(float t) {
  ActiveState = 1;
  time = t;
  _timer = 0;
}

void Delay::DelayCell_Time::Tick(float deltaTime) {
  // Tested before time is added, so completion comes one tick after the wait is reached. A wait of
  // 1.0 with ticks of 0.4 updates at 0.4, 0.8 and 1.2, then completes on the fourth tick.
  if (time <= _timer) {
    Stop(true);
    return;
  }
  // Called through a copy, because the callable may stop its own timer, which clears
  // action_update.
  std::function<void()> update = action_update;
  _timer += deltaTime;
  if (update) update();
}

void Delay::DelayCell_Frame::SetData(int f) {
  ActiveState = 1;
  frame = f;
  _frmaer = 0;
}

void Delay::DelayCell_Frame::Tick(float) {
  // A wait of 2 updates on two ticks and completes on the third; a wait of 0 completes on the
  // first.
  if (_frmaer < frame) {
    std::function<void()> update = action_update;
    ++_frmaer;
    if (update) update();
    return;
  }
  Stop(true);
}

void Delay::Init() {
  Pool& p = pool();
  if (p.ticker) return;
  engine::World* w = engine::World::current();
  // Without a world no ticking object is made, and the next Timer or Framer call tries again.
  if (!w) return;
  engine::GameObject& host = w->createObject("DelayMono");
  host.addComponent<DelayMono>();
  p.ticker = host.ref();
}

DelayHandle Delay::Timer(float time) {
  Init();
  return take(pool().timers, time);
}

DelayHandle Delay::Framer(int frame) {
  Init();
  return take(pool().framers, frame);
}

void Delay::Update(float deltaTime) {
  tickAll(pool().timers, deltaTime);
  tickAll(pool().framers, deltaTime);
}

size_t Delay::TimerCellCount() { return pool().timers.size(); }
size_t Delay::FramerCellCount() { return pool().framers.size(); }

void Delay::Reset() {
  Pool& p = pool();
  ++p.resets;
  // Moved out first: a callable's destructor may start a timer of its own.
  auto timers = std::move(p.timers);
  auto framers = std::move(p.framers);
  p.timers.clear();
  p.framers.clear();
  p.ticker = engine::ObjectRef();
  // Stopping without completion drops the callables and bumps the generation, so a handle reads as
  // gone even while something still holds the cell.
  for (auto& c : timers) c->Stop(false);
  for (auto& c : framers) c->Stop(false);
}

std::shared_ptr<Delay::DelayCell> DelayHandle::cell() const {
  auto locked = cell_.lock();
  // A handle made at generation 3 stops matching once that timer ends and the cell moves to 4,
  // even when the cell is running again.
  if (!locked || locked->generation != generation_ || locked->ActiveState == 0) return nullptr;
  return locked;
}

DelayHandle DelayHandle::OnComplete(std::function<void()> action) const {
  if (auto c = cell()) c->action_complete = std::move(action);
  return *this;
}

DelayHandle DelayHandle::OnUpdate(std::function<void()> action) const {
  if (auto c = cell()) c->action_update = std::move(action);
  return *this;
}

DelayHandle DelayHandle::Pause() const {
  if (auto c = cell()) c->ActiveState = 2;
  return *this;
}

DelayHandle DelayHandle::Play() const {
  if (auto c = cell()) c->ActiveState = 1;
  return *this;
}

void DelayHandle::Stop(bool docomplete) const {
  if (auto c = cell()) c->Stop(docomplete);
}

}  // namespace VURovev::Common
