#pragma once
// A state machine built from handler-carrying states and condition-guarded transitions. States
// carry enter, exit and update handler lists and their outgoing transitions; a machine is itself
// a state, so machines nest; the parameter table holds named int and bool values that conditions
// read; one ticking component, StateUpdate, calls the update handlers of every started machine
// and of its current state once per tick.
//
// One tick runs the started machine's two checks first and then the current state's update
// handlers. The handlers a tick calls are fixed when it begins: a state just left still gets its
// update call in that tick, the new state gets its first one in the next.
//
// States and transitions are not owned by the machine; they must outlive it while it runs.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "framework/callback.h"

namespace VURovev::FSM {

class State;
class StateMachine;

// An ordered list of handlers, called in the order added. Removing a list takes out the last
// place where all its entries stand together (a single handler: its last copy).
template <class... Args>
class HandlerList {
 public:
  using Handler = VURovev::Common::Callback<Args...>;
  HandlerList() = default;
  HandlerList(Handler h) { add(std::move(h)); }  // NOLINT

  void add(Handler h) {
    if (h) entries_.push_back(std::move(h));
  }
  void add(const HandlerList& list) { entries_.insert(entries_.end(), list.entries_.begin(), list.entries_.end()); }
  void remove(const Handler& h) { remove(HandlerList(h)); }
  void remove(const HandlerList& list) {
    const auto& sub = list.entries_;
    if (sub.empty() || sub.size() > entries_.size()) return;
    for (size_t start = entries_.size() - sub.size() + 1; start-- > 0;) {
      bool match = true;
      for (size_t i = 0; i < sub.size() && match; ++i) match = entries_[start + i] == sub[i];
      if (match) {
        entries_.erase(entries_.begin() + static_cast<ptrdiff_t>(start),
                       entries_.begin() + static_cast<ptrdiff_t>(start + sub.size()));
        return;
      }
    }
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }
  // Calls the handlers listed when the call begins.
  void operator()(Args... args) const {
    std::vector<Handler> run = entries_;
    for (const Handler& h : run) h(args...);
  }

 private:
  std::vector<Handler> entries_;
};

using StateBaseEventHandle = HandlerList<State*>;
using StateEmptyEventHandle = HandlerList<>;
using StateTransitionConditionEventHandle = std::function<bool()>;

class Transition {
 public:
  Transition(State* from, State* to, StateTransitionConditionEventHandle condition)
      : _from(from), _to(to), condition(std::move(condition)) {}
  virtual ~Transition() = default;
  State* From() const { return _from; }
  void SetFrom(State* s) { _from = s; }
  State* To() const { return _to; }
  void SetTo(State* s) { _to = s; }
  const StateTransitionConditionEventHandle& Condition() const { return condition; }
  void SetCondition(StateTransitionConditionEventHandle c) { condition = std::move(c); }
  bool Holds() const { return condition && condition(); }

 private:
  State* _from;
  State* _to;
  StateTransitionConditionEventHandle condition;
};

class State {
 public:
  explicit State(std::string name) : stateName(std::move(name)) {}
  virtual ~State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  virtual const std::string& StateName() const { return stateName; }
  virtual StateBaseEventHandle& OnStateEnter() { return onStateEnter; }
  virtual StateBaseEventHandle& OnStateExit() { return onStateExit; }
  virtual StateEmptyEventHandle& OnStateUpdate() { return onStateUpdate; }
  virtual StateMachine* Parent() const { return parent; }
  virtual void SetParent(StateMachine* p) { parent = p; }
  virtual const std::vector<Transition*>& StateTransitions() const { return transitions; }
  // A null or already listed transition is ignored.
  virtual void AddTransition(Transition* t);
  virtual void RemoveTransition(Transition* t);

 private:
  std::string stateName;
  StateMachine* parent = nullptr;
  StateBaseEventHandle onStateEnter, onStateExit;
  StateEmptyEventHandle onStateUpdate;
  std::vector<Transition*> transitions;
};

class StateMachine : public State {
 public:
  explicit StateMachine(std::string name) : State(std::move(name)) {}
  // Takes what it hooked onto the ticks off them again.
  ~StateMachine() override;

  virtual void SetCurrent(State* s) { _current = s; }
  virtual State* Current() const { return _current; }
  virtual void SetDefault(State* s) { _default = s; }
  virtual State* Default() const { return _default; }
  virtual const std::vector<State*>& AllStates() const { return allStates; }
  // The first state added becomes the default.
  virtual void AddState(State* s);
  // Refused for the current state and for states not listed.
  virtual void RemoveState(State* s);
  // Null, with a warning in the log, when no state has that name.
  virtual State* FindStateWithName(const std::string& name) const;
  // Enters the machine and its default state and hooks both onto StateUpdate's ticks; refused,
  // with an error, when the scene has no StateUpdate or the machine was started already.
  virtual void MachineStart();
  // The first of the current state's transitions whose condition holds is taken.
  virtual void CheckCurrentTransition();
  // Every any-state transition is examined in order; the first whose condition holds is taken,
  // unless it leads to the current state, which stays without being entered again.
  virtual void CheckAnyStateTransition();
  virtual const std::vector<Transition*>& AnyStateTransitions() const { return anyStateTransitions; }
  virtual void AddAnyStateTransition(Transition* t);
  virtual void RemoveAnyStateTransition(Transition* t);
  // Leaves the current state for t's target. A transition from another state than the current one
  // is refused (false); one without a From leaves whatever state is current.
  virtual bool SwitchState(Transition* t);

 private:
  void switchTo(State* to);
  // Copies of the handler lists this machine appended to the ticks: its own, and its current
  // state's (taken off again as they were added).
  StateEmptyEventHandle ownHooked_, currentHooked_;
  State* _current = nullptr;
  State* _default = nullptr;
  std::vector<State*> allStates;
  std::vector<Transition*> anyStateTransitions;
  bool started = false;
};

// Named int and bool parameters for conditions; every refusal is a warning in the log.
class ParameterManager {
 public:
  static ParameterManager& Instance();
  void AddInt(const std::string& name, int value);
  void RemoveInt(const std::string& name);
  std::optional<int> GetInt(const std::string& name) const;
  void SetInt(const std::string& name, int value);
  void AddBool(const std::string& name, bool value);
  void RemoveBool(const std::string& name);
  std::optional<bool> GetBool(const std::string& name) const;
  void SetBool(const std::string& name, bool value);

 private:
  std::map<std::string, int> intParameter;
  std::map<std::string, bool> boolParameter;
};

// The ticking component: from its first frame on it waits (stateDeltaTime seconds, or to the end
// of every frame while that is -1) and then calls every handler of updateEvent.
class StateUpdate : public engine::Component {
 public:
  // The one in the scene, or null.
  static StateUpdate* Instance() { return instance_.get(); }
  float stateDeltaTime = -1;
  StateEmptyEventHandle updateEvent;

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;
  void readFields(const engine::TemplateFields& fields) override;

 private:
  engine::Routine tick();
  static inline engine::Ref<StateUpdate> instance_;
};

// A two-state machine switched by the space key: held down it pauses, released it starts again.
class FSMDemo : public engine::Component {
 public:
  static constexpr const char* kParameter = "游戏状态控制参数";
  StateMachine* Machine() { return machine_.get(); }

 protected:
  void onEnable() override;
  void update() override;

 private:
  std::unique_ptr<StateMachine> machine_;
  std::unique_ptr<State> pausedState_, running_;
  std::unique_ptr<Transition> toStarted_, toPaused_;
};

}  // namespace VURovev::FSM
