/*
 * Runs state machines from a ticker component in the scene. StateUpdate's routine raises
 * updateEvent, to which a started machine adds its own update handlers, including its two
 * transition checks, and those of its current state. A transition that holds leads to switchTo,
 * which moves the ticker from the old state's handlers to the new one's. States and transitions
 * are held by raw pointer, so their owner must keep them alive while the machine uses them.
 * Conditions can read the shared ParameterManager, as FSMDemo does.
 */
#include "framework/fsm.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"
#include "framework/xdebug.h"

namespace VURovev::FSM {

ENGINE_COMPONENT(StateUpdate);
ENGINE_COMPONENT(FSMDemo);

namespace {
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
  // Appending keeps the order of addition, which is the order in which transitions are tested.
  if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void removeFrom(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}
std::string named(std::string_view format, const std::string& name) {
  return XDebug::FormatIndexed(format, {name});
}
}  // namespace

void State::AddTransition(Transition* t) { addOnce(transitions, t); }
void State::RemoveTransition(Transition* t) { removeFrom(transitions, t); }

void StateMachine::AddState(State* s) {
  if (!s || std::find(allStates.begin(), allStates.end(), s) != allStates.end()) return;
  // The first state added becomes the one the machine starts in, unless a current state is already
  // set.
  if (allStates.empty()) _default = s;
  s->SetParent(this);
  allStates.push_back(s);
}

void StateMachine::RemoveState(State* s) {
  // The current state cannot be removed; a switch away from it has to come first.
  if (!s || s == _current) return;
  auto it = std::find(allStates.begin(), allStates.end(), s);
  if (it == allStates.end()) return;
  s->SetParent(nullptr);
  allStates.erase(it);
}

State* StateMachine::FindStateWithName(const std::string& name) const {
  for (State* s : allStates)
    if (s->StateName() == name) return s;
  engine::log::warning(named("未找到{0}名称的状态", name));
  return nullptr;
}

void StateMachine::MachineStart() {
  StateUpdate* ticker = StateUpdate::Instance();
  // Tested before started is set, so a start that fails for want of a ticker can be tried again.
  if (!ticker) {
    engine::log::error("StateMachine " + StateName() + ": no StateUpdate in the scene, the machine cannot run");
    return;
  }
  if (started) {
    engine::log::error("StateMachine " + StateName() + " is running already");
    return;
  }
  started = true;
  OnStateEnter()(nullptr);
  // Stays null when the machine has no states; the hook-up of a state below is then skipped.
  if (!_current) _current = _default;
  OnStateUpdate().add({this, &StateMachine::CheckCurrentTransition});
  OnStateUpdate().add({this, &StateMachine::CheckAnyStateTransition});
  // Taken after both checks have been added, so that they are part of what the ticker calls. The
  // member is kept because the destructor needs it to remove the same handlers.
  ownHooked_ = OnStateUpdate();
  ticker->updateEvent.add(ownHooked_);
  if (_current) {
    _current->OnStateEnter()(nullptr);
    currentHooked_ = _current->OnStateUpdate();
    ticker->updateEvent.add(currentHooked_);
  }
}

StateMachine::~StateMachine() {
  // The checks are bound to this object, so they must leave the ticker before it is gone.
  if (StateUpdate* ticker = StateUpdate::Instance()) {
    ticker->updateEvent.remove(currentHooked_);
    ticker->updateEvent.remove(ownHooked_);
  }
}

void StateMachine::CheckCurrentTransition() {
  if (!_current) return;
  // Works on a copy, so a condition that adds or removes transitions cannot upset the loop.
  std::vector<Transition*> list = _current->StateTransitions();
  for (Transition* t : list)
    if (t->Holds()) {
      // The first transition that holds ends the check, even when SwitchState turns it down.
      SwitchState(t);
      return;
    }
}

void StateMachine::CheckAnyStateTransition() {
  std::vector<Transition*> list = anyStateTransitions;
  for (Transition* t : list) {
    if (!t->To() || !t->Holds()) continue;
    // The first that holds decides; one that leads to the current state keeps it, not re-entered.
    if (t->To() != _current) switchTo(t->To());
    return;
  }
}

void StateMachine::AddAnyStateTransition(Transition* t) { addOnce(anyStateTransitions, t); }
void StateMachine::RemoveAnyStateTransition(Transition* t) { removeFrom(anyStateTransitions, t); }

bool StateMachine::SwitchState(Transition* t) {
  if (!t || !t->To()) return false;
  // A transition without a source state is accepted from whatever state is current. One that leads
  // back to the current state is also carried out, with exit and enter, unlike in
  // CheckAnyStateTransition.
  if (t->From() && t->From() != _current) return false;
  switchTo(t->To());
  return true;
}

// Going from A to B, A's update handlers leave the ticker, A's exit runs with B as argument while
// A is still current, then B becomes current, its enter runs with A, and its update handlers join
// last. An enter handler therefore already sees the new current state.
void StateMachine::switchTo(State* to) {
  State* from = _current;
  StateUpdate* ticker = StateUpdate::Instance();
  if (from) {
    if (ticker && !currentHooked_.empty()) ticker->updateEvent.remove(currentHooked_);
    currentHooked_.clear();
    from->OnStateExit()(to);
  }
  _current = to;
  to->OnStateEnter()(from);
  if (ticker && !to->OnStateUpdate().empty()) {
    currentHooked_ = to->OnStateUpdate();
    ticker->updateEvent.add(currentHooked_);
  }
}

ParameterManager& ParameterManager::Instance() {
  static ParameterManager instance;
  return instance;
}

namespace {
template <class V>
void addParameter(std::map<std::string, V>& map, const std::string& name, V value, const char* kind) {
  // An existing parameter keeps its value; changing it is left to setParameter, which in turn
  // never creates one.
  if (map.count(name)) {
    engine::log::warning(named(std::string("已包含名称为{0}的") + kind + "参数,无法添加", name));
    return;
  }
  map.emplace(name, value);
}
template <class V>
void removeParameter(std::map<std::string, V>& map, const std::string& name, const char* kind) {
  if (name.empty()) {
    engine::log::warning("参数名称不能为空");
    return;
  }
  if (!map.erase(name)) engine::log::warning(named(std::string("没有名称为{0}的") + kind + "参数,无法移除", name));
}
template <class V>
std::optional<V> getParameter(const std::map<std::string, V>& map, const std::string& name, const char* kind) {
  auto it = map.find(name);
  if (it != map.end()) return it->second;
  engine::log::warning(named(std::string("没有名称为{0}的") + kind + "参数,返回null", name));
  return std::nullopt;
}
template <class V>
void setParameter(std::map<std::string, V>& map, const std::string& name, V value, const char* kind) {
  auto it = map.find(name);
  if (it == map.end()) {
    engine::log::warning(named(std::string("没有名称为{0}的") + kind + "参数,请先添加", name));
    return;
  }
  it->second = value;
}
}  // namespace

void ParameterManager::AddInt(const std::string& name, int value) { addParameter(intParameter, name, value, "int"); }
void ParameterManager::RemoveInt(const std::string& name) { removeParameter(intParameter, name, "int"); }
std::optional<int> ParameterManager::GetInt(const std::string& name) const {
  return getParameter(intParameter, name, "int");
}
void ParameterManager::SetInt(const std::string& name, int value) { setParameter(intParameter, name, value, "int"); }
// Integers and booleans live in separate maps, so one name can be used in both.
void ParameterManager::AddBool(const std::string& name, bool value) {
  addParameter(boolParameter, name, value, "bool");
}
void ParameterManager::RemoveBool(const std::string& name) { removeParameter(boolParameter, name, "bool"); }
std::optional<bool> ParameterManager::GetBool(const std::string& name) const {
  return getParameter(boolParameter, name, "bool");
}
void ParameterManager::SetBool(const std::string& name, bool value) {
  setParameter(boolParameter, name, value, "bool");
}

void StateUpdate::awake() { instance_ = this; }

void StateUpdate::start() { startRoutine(tick()); }

void StateUpdate::onDestroy() {
  // A later StateUpdate may have taken the slot in awake; destroying the older one must not clear
  // it.
  if (instance_.get() == this) instance_ = nullptr;
}

void StateUpdate::readFields(const engine::TemplateFields& fields) { fields.read("stateDeltaTime", stateDeltaTime); }

engine::Routine StateUpdate::tick() {
  while (true) {
    // The interval is read again on each round, so a change applies from the next wait. With 0.5
    // the event is raised about every half second of waiting, with -1 at the end of each frame;
    // the wait comes first in both cases.
    if (stateDeltaTime != -1)
      co_await engine::waitSeconds(stateDeltaTime);
    else
      co_await engine::endOfFrame();
    updateEvent();
  }
}

void FSMDemo::onEnable() {
  // Enabling the component again keeps the machine already built.
  if (machine_) return;
  machine_ = std::make_unique<StateMachine>("状态机");
  pausedState_ = std::make_unique<State>("暂停状态");
  running_ = std::make_unique<State>("启动状态");
  pausedState_->OnStateEnter().add([](State*) { engine::log::info("进入游戏暂停状态"); });
  pausedState_->OnStateUpdate().add([] { engine::log::info("在游戏暂停状态中更新"); });
  pausedState_->OnStateExit().add([](State*) { engine::log::info("离开游戏暂停状态"); });
  running_->OnStateEnter().add([](State*) { engine::log::info("进入游戏开始状态"); });
  running_->OnStateUpdate().add([] { engine::log::info("在游戏开始状态中更新"); });
  running_->OnStateExit().add([](State*) { engine::log::info("离开游戏开始状态"); });
  ParameterManager::Instance().AddBool(kParameter, true);
  toStarted_ = std::make_unique<Transition>(pausedState_.get(), running_.get(), [] {
    auto v = ParameterManager::Instance().GetBool(kParameter);
    // If the parameter is missing, neither transition holds and the state stays as it is.
    return v && *v;
  });
  toPaused_ = std::make_unique<Transition>(running_.get(), pausedState_.get(), [] {
    auto v = ParameterManager::Instance().GetBool(kParameter);
    return v && !*v;
  });
  pausedState_->AddTransition(toStarted_.get());
  running_->AddTransition(toPaused_.get());
  // Added first, so this is the default state; it matches the parameter's initial value of true.
  machine_->AddState(running_.get());
  machine_->AddState(pausedState_.get());
  // Comes last because starting enters the default state at once, and its handlers must be in
  // place.
  machine_->MachineStart();
}

void FSMDemo::update() {
  engine::Input& input = world().input();
  // Holding the key pauses and letting go resumes. The parameter is only looked at when the ticker
  // fires, so a press and release between two ticks causes no switch.
  if (input.keyDown("space")) ParameterManager::Instance().SetBool(kParameter, false);
  if (input.keyUp("space")) ParameterManager::Instance().SetBool(kParameter, true);
}

}  // namespace VURovev::FSM
