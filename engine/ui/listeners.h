#pragma once
// A list of callbacks that a widget calls (a button's onClick, a toggle's onValueChanged).
// add() answers an id for remove(); callbacks added or removed while the list runs take effect
// from the next invoke, except that a removed callback is not called any more.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Listeners {
 public:
  using Callback = std::function<void(Args...)>;

  int add(Callback callback) {
    entries_.push_back({next_, std::move(callback)});
    return next_++;
  }
  bool remove(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->id == id) {
        entries_.erase(it);
        return true;
      }
    return false;
  }
  void clear() { entries_.clear(); }
  size_t count() const { return entries_.size(); }

  void invoke(Args... args) {
    std::vector<Entry> run = entries_;
    for (auto& e : run) {
      if (!contains(e.id)) continue;
      if (e.fn) e.fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    Callback fn;
  };
  bool contains(int id) const {
    for (auto& e : entries_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> entries_;
  int next_ = 1;
};

}  // namespace engine
