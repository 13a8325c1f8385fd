#pragma once
// The emptied lists and names of freed scene objects, kept by size for the next objects made.
// A new object asks for the room it will need (a template node knows its children and
// components), gets a kept one at least that large, and so fills it without growing: the
// passengers, bags and coins of the hall come and go all day and a steady frame that makes one
// allocates nothing for them, however the sizes of those made and freed before were mixed.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

namespace engine::detail {

// T is a std::vector or a std::string.
template <class T>
class SparePool {
 public:
  // Empty storage with room for at least `need`: a kept one when there is one, else a new one of
  // the next power of two (where the next object of that size will find it), made with a batch
  // of its size to keep, half as many as were made before (so a number of objects that rises a
  // little past its last high finds them). Nothing for 0.
  T take(std::size_t need) {
    if (need == 0) return T();
    const std::size_t least = std::bit_width(need - 1);  // 2^least >= need
    for (std::size_t k = least; k < kClasses; ++k)
      if (!classes_[k].empty()) return takeFrom(k);
    if (least >= kClasses) return made(need);
    const std::size_t batch = std::max<std::size_t>(kMinBatch, made_[least] / 2);
    for (std::size_t i = 0; i < batch && count_ < kMax; ++i) {
      T spare = made(std::size_t{1} << least);
      keep(spare);
    }
    return classes_[least].empty() ? made(need) : takeFrom(least);
  }
  // Keeps the storage of `value`, emptied; `value` is left empty. Up to kMax are kept in all.
  void keep(T& value) {
    const std::size_t capacity = value.capacity();
    if (capacity <= T().capacity() || count_ >= kMax) return;  // none of its own (or a short string's)
    value.clear();
    // Class k holds what has room for 2^k or more.
    classes_[std::min<std::size_t>(std::bit_width(capacity) - 1, kClasses - 1)].push_back(std::move(value));
    ++count_;
  }

 private:
  static constexpr std::size_t kClasses = 24;
  static constexpr std::size_t kMax = 4096;
  static constexpr std::size_t kMinBatch = 4;
  T takeFrom(std::size_t k) {
    T out = std::move(classes_[k].back());
    classes_[k].pop_back();
    --count_;
    return out;
  }
  T made(std::size_t room) {
    T fresh;
    fresh.reserve(std::bit_ceil(room));
    if (const std::size_t k = std::bit_width(fresh.capacity()) - 1; k < kClasses) ++made_[k];
    return fresh;
  }
  std::vector<T> classes_[kClasses];
  std::size_t made_[kClasses] = {};
  std::size_t count_ = 0;
};

}  // namespace engine::detail
