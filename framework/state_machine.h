#pragma once
// A minimal state machine whose states are objects registered under a key of any type: at most
// one state is current; switching ends the old state and enters the new one; the owner forwards
// its per-frame step. Keys are compared by value everywhere (two keys with the same hash stay
// apart). States are not owned: each must outlive its registration.
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>

#include <fmt/format.h>

#include "framework/log_helper.h"
#include "framework/xdebug.h"

namespace VURovev::Common {

template <class TKey>
class StateMachine;

template <class T>
class StateBase {
 public:
  explicit StateBase(T id) : Id(std::move(id)) {}
  virtual ~StateBase() = default;
  virtual void OnEnter() {}
  virtual void OnUpdate() {}
  virtual void OnEnd() {}

  StateMachine<T>* Machine = nullptr;
  T Id;
};

namespace state_machine_detail {
template <class K>
std::string keyText(const K& key) {
  if constexpr (requires(std::ostream& o, const K& k) { o << k; }) {
    std::ostringstream out;
    out << key;
    return out.str();
  } else {
    return "?";
  }
}
template <class K>
concept Hashable = requires(const K& k) {
  { std::hash<K>{}(k) } -> std::convertible_to<size_t>;
};
// Hashed like a dictionary where the key has a hash, ordered otherwise; found by equality.
template <class K, class V>
using KeyMap = std::conditional_t<Hashable<K>, std::unordered_map<K, V>, std::map<K, V>>;
}  // namespace state_machine_detail

template <class TKey>
class StateMachine {
 public:
  StateBase<TKey>* CurState() const { return curState; }
  // The current state's key, or none when there is no current state.
  std::optional<TKey> StateId() const {
    if (!curState) return std::nullopt;
    return curState->Id;
  }

  void AddState(StateBase<TKey>* state) {
    if (!state) return;
    if (stateDic.count(state->Id)) {
      if (XDebug::Active(LogHelper::SYS))
        XDebug::LogError("StateMachine Contains State:" + state_machine_detail::keyText(state->Id), LogHelper::SYS);
      return;
    }
    state->Machine = this;
    stateDic.emplace(state->Id, state);
  }
  void RemoveState(StateBase<TKey>* state) {
    if (state) RemoveState(state->Id);
  }
  // Removing the current state leaves none current, without ending it.
  void RemoveState(const TKey& id) {
    auto it = stateDic.find(id);
    if (it == stateDic.end()) return;
    stateDic.erase(it);
    if (curState && curState->Id == id) curState = nullptr;
  }
  void Clear() {
    stateDic.clear();
    curState = nullptr;
  }
  void OnUpdate() {
    if (curState) curState->OnUpdate();
  }
  // Switching to the current key does nothing; an unknown key is logged and changes nothing.
  void GoState(const TKey& id) {
    auto it = stateDic.find(id);
    if (it == stateDic.end()) {
      XDebug::LogError("StateMachine no state:" + state_machine_detail::keyText(id), LogHelper::ZQA);
      return;
    }
    if (curState) {
      if (curState->Id == id) return;
      curState->OnEnd();
    }
    curState = it->second;
    curState->OnEnter();
  }
  void ResetState() { curState = nullptr; }
  bool Contains(const TKey& id) const { return stateDic.count(id) > 0; }

 private:
  state_machine_detail::KeyMap<TKey, StateBase<TKey>*> stateDic;
  StateBase<TKey>* curState = nullptr;
};

}  // namespace VURovev::Common
