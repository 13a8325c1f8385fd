#pragma once
// The components that take one of the frame's steps (start, update, late update), in creation
// order. The world adds and removes members as components are enabled, disabled, woken, started
// and destroyed, so a frame walks only the components that step.
//
// A pass may change the list: a member removed before the pass reaches it is not visited, and one
// added with a later creation order than the member being visited is visited in the same pass
// (as a plain walk over every component in creation order, testing each as it is reached, would).
//
// Outside a pass the list is kept dense (a removal closes up at once), so a pass over a list no
// one changes is a plain walk: a load, the call and a test of a flag for each member.
#include <algorithm>
#include <iterator>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class StepList {
 public:
  // Members carry their creation order as `uint64_t sequence`.
  void add(T* item) {
    Entry e{item->sequence(), item};
    if (passing_) {
      insertSorted(added_, e);
      changed_ = true;
      return;
    }
    insertSorted(items_, e);
  }

  void remove(T* item) {
    const uint64_t seq = item->sequence();
    auto it = find(items_, seq);
    if (it != items_.end() && it->item) {
      if (passing_) {
        // The pass walks this storage: a hole is left, closed up when the pass ends.
        it->item = nullptr;
        ++holes_;
        changed_ = true;
      } else {
        items_.erase(it);
      }
      return;
    }
    auto at = find(added_, seq);
    if (at != added_.end()) at->item = nullptr;
  }

  // Members, those waiting to join included.
  size_t size() const { return items_.size() - holes_ + added_.size(); }

  // Calls f on every member in creation order.
  template <class F>
  void each(F&& f) {
    ++passing_;
    // During a pass nothing joins items_ (members added wait in added_) and nothing leaves it
    // (a removal leaves a hole), so its storage stays where it is until the pass ends.
    const Entry* const items = items_.data();
    const size_t n = items_.size();
    size_t i = 0;
    // Until a member joins or leaves, the list has no holes and nothing waits to join.
    if (!changed_) {
      while (i < n) {
        f(items[i++].item);
        if (changed_) [[unlikely]]
          break;
      }
    }
    if (changed_) [[unlikely]]
      eachChanged(i, i > 0 ? items[i - 1].sequence : 0, f);
    if (--passing_ == 0 && changed_) [[unlikely]]
      compact();
  }

  bool empty() const { return items_.size() == holes_ && added_.empty(); }

 private:
  struct Entry {
    uint64_t sequence;
    T* item;
  };
  using Entries = std::vector<Entry>;

  static typename Entries::iterator find(Entries& list, uint64_t seq) {
    auto it = std::lower_bound(list.begin(), list.end(), seq,
                               [](const Entry& x, uint64_t s) { return x.sequence < s; });
    return it != list.end() && it->sequence == seq ? it : list.end();
  }

  static void insertSorted(Entries& list, Entry e) {
    if (list.empty() || list.back().sequence < e.sequence) {
      list.push_back(e);
      return;
    }
    auto it = std::lower_bound(list.begin(), list.end(), e.sequence,
                               [](const Entry& x, uint64_t s) { return x.sequence < s; });
    if (it != list.end() && it->sequence == e.sequence)
      it->item = e.item;  // back in the place it left during this pass
    else
      list.insert(it, e);
  }

  // The rest of a pass once the list changed during it, from items_[i] on, `cursor` being the
  // creation order of the member visited last.
  template <class F>
  void eachChanged(size_t i, uint64_t cursor, F& f) {
    const Entry* const items = items_.data();
    const size_t n = items_.size();
    for (; i < n; ++i) {
      if (!added_.empty()) cursor = visitAdded(cursor, items[i].sequence, f);
      T* item = items[i].item;
      if (!item) continue;
      cursor = items[i].sequence;
      f(item);
    }
    if (!added_.empty()) visitAdded(cursor, UINT64_MAX, f);
  }

  // Visits the members added during the pass that come after `cursor` and before `limit` in
  // creation order; answers the creation order of the last one visited (or `cursor`). Each call
  // of f may add more, so the place is looked up again after each.
  template <class F>
  uint64_t visitAdded(uint64_t cursor, uint64_t limit, F& f) {
    for (;;) {
      auto it = std::upper_bound(added_.begin(), added_.end(), cursor,
                                 [](uint64_t s, const Entry& e) { return s < e.sequence; });
      while (it != added_.end() && !it->item) ++it;
      if (it == added_.end() || it->sequence >= limit) return cursor;
      cursor = it->sequence;
      f(it->item);
    }
  }

  void compact() {
    changed_ = false;
    if (holes_ > 0) std::erase_if(items_, [](const Entry& e) { return !e.item; });
    holes_ = 0;
    if (added_.empty()) return;
    std::erase_if(added_, [](const Entry& e) { return !e.item; });
    if (items_.empty() || added_.empty() || items_.back().sequence < added_.front().sequence) {
      items_.insert(items_.end(), added_.begin(), added_.end());
    } else {
      // Merged through a kept list: std::inplace_merge would take a buffer from the heap each time.
      // A member that left during the pass and came back has only its entry in added_ (its hole
      // was just closed), so the two lists hold no sequence twice.
      merged_.clear();
      std::merge(items_.begin(), items_.end(), added_.begin(), added_.end(), std::back_inserter(merged_),
                 [](const Entry& x, const Entry& y) { return x.sequence < y.sequence; });
      items_.swap(merged_);
    }
    added_.clear();
  }

  Entries items_;   // sorted by sequence; null items are holes, only while a pass runs
  Entries added_;   // added during a pass, sorted by sequence
  Entries merged_;  // scratch for compact()
  size_t holes_ = 0;
  int passing_ = 0;
  bool changed_ = false;  // a member joined or left during the running pass
};

}  // namespace engine
