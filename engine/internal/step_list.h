#pragma once
// The components that take one of the frame's steps (start, update, late update), in creation
// order. The world adds and removes members as components are enabled, disabled, woken, started
// and destroyed, so a frame walks only the components that step.
//
// A pass may change the list: a member removed before the pass reaches it is not visited, and one
// added with a later creation order than the member being visited is visited in the same pass
// (as a plain walk over every component in creation order, testing each as it is reached, would).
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
      return;
    }
    if (insertSorted(items_, e)) --holes_;
  }

  void remove(T* item) {
    uint64_t seq = item->sequence();
    if (clear(items_, seq)) {
      ++holes_;
      if (!passing_ && holes_ * 4 > items_.size()) compact();
      return;
    }
    clear(added_, seq);
  }

  // Members, those waiting to join included.
  size_t size() const { return items_.size() - holes_ + added_.size(); }

  // Calls f on every member in creation order.
  template <class F>
  void each(F&& f) {
    ++passing_;
    // During a pass nothing joins items_ (members added wait in added_) and nothing leaves it
    // (a removal leaves a hole), so its storage stays where it is until the pass ends.
    Entry* const items = items_.data();
    const size_t n = items_.size();
    size_t i = 0;
    uint64_t cursor = 0;
    for (;;) {
      while (i < n && !items[i].item) ++i;
      const Entry* next = i < n ? &items[i] : nullptr;
      bool fromItems = next != nullptr;
      if (!added_.empty()) [[unlikely]] {
        // Members added during the pass, after the one just visited.
        auto it = std::upper_bound(added_.begin(), added_.end(), cursor,
                                   [](uint64_t s, const Entry& e) { return s < e.sequence; });
        while (it != added_.end() && !it->item) ++it;
        if (it != added_.end() && (!next || it->sequence < next->sequence)) {
          next = &*it;
          fromItems = false;
        }
      }
      if (!next) break;
      cursor = next->sequence;
      T* item = next->item;
      if (fromItems) {
        ++i;
        // The members lie apart in memory: the one a few places ahead is fetched while this one
        // steps, its first line and the one where its own fields start after the base's.
        if (i + kAhead < n)
          if (const T* ahead = items[i + kAhead].item) {
            __builtin_prefetch(ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead) + sizeof(T));
          }
      }
      f(item);
    }
    if (--passing_ == 0 && (holes_ > 0 || !added_.empty())) compact();
  }

  bool empty() const { return items_.size() == holes_ && added_.empty(); }

 private:
  struct Entry {
    uint64_t sequence;
    T* item;
  };
  static constexpr size_t kAhead = 4;

  // Answers whether the entry filled a hole the same member left.
  static bool insertSorted(std::vector<Entry>& list, Entry e) {
    if (list.empty() || list.back().sequence < e.sequence) {
      list.push_back(e);
      return false;
    }
    auto it = std::lower_bound(list.begin(), list.end(), e.sequence,
                               [](const Entry& x, uint64_t s) { return x.sequence < s; });
    if (it != list.end() && it->sequence == e.sequence) {
      it->item = e.item;
      return true;
    }
    list.insert(it, e);
    return false;
  }

  static bool clear(std::vector<Entry>& list, uint64_t seq) {
    auto it = std::lower_bound(list.begin(), list.end(), seq,
                               [](const Entry& x, uint64_t s) { return x.sequence < s; });
    if (it == list.end() || it->sequence != seq || !it->item) return false;
    it->item = nullptr;
    return true;
  }

  void compact() {
    std::erase_if(items_, [](const Entry& e) { return !e.item; });
    holes_ = 0;
    if (added_.empty()) return;
    std::erase_if(added_, [](const Entry& e) { return !e.item; });
    if (items_.empty() || items_.back().sequence < added_.front().sequence) {
      items_.insert(items_.end(), added_.begin(), added_.end());
    } else {
      // Merged through a kept list: std::inplace_merge would take a buffer from the heap each time.
      merged_.clear();
      std::merge(items_.begin(), items_.end(), added_.begin(), added_.end(), std::back_inserter(merged_),
                 [](const Entry& x, const Entry& y) { return x.sequence < y.sequence; });
      items_.swap(merged_);
    }
    added_.clear();
  }

  std::vector<Entry> items_;  // sorted by sequence; null items are holes
  std::vector<Entry> added_;  // added during a pass, sorted by sequence
  std::vector<Entry> merged_;  // scratch for compact()
  size_t holes_ = 0;
  int passing_ = 0;
};

}  // namespace engine
