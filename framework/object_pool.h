#pragma once
// Released objects kept for reuse, oldest first, up to a limit; the creator may deliver a new
// object at once or later. TValue is a nullable handle (pointer, shared_ptr, engine handle): its
// value-initialised form means "none".
#include <climits>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace VURovev::Common {

namespace ObjectPoolTypes {
template <class TValue>
using CreatObjectFun = std::function<void(std::function<void(TValue)>)>;
template <class TValue>
using DestroyObjectFun = std::function<void(TValue)>;
}  // namespace ObjectPoolTypes

template <class TValue>
class ObjectPool {
 public:
  using CreatObjectFun = ObjectPoolTypes::CreatObjectFun<TValue>;
  using DestroyObjectFun = ObjectPoolTypes::DestroyObjectFun<TValue>;

  ObjectPool(CreatObjectFun c, DestroyObjectFun d) : creatFun(std::move(c)), destroyFun(std::move(d)) {}

  void SetMaxLimit(int v) { maxLimit = v; }
  int MaxLimit() const { return maxLimit; }
  size_t Count() const { return pool.size(); }

  TValue Get() {
    if (!pool.empty()) return takeOldest();
    return Create();
  }
  // None when the creator delivers later (or there is no creator).
  TValue Create() {
    if (!creatFun) return TValue{};
    struct Box {
      TValue value{};
      bool open = true;
    };
    auto box = std::make_shared<Box>();
    creatFun([box](TValue v) {
      if (box->open) box->value = std::move(v);  // a later delivery has nobody to reach
    });
    box->open = false;
    return std::move(box->value);
  }
  void GetAsync(std::function<void(TValue)> callback) {
    if (!pool.empty()) {
      callback(takeOldest());
      return;
    }
    CreateAsync(std::move(callback));
  }
  void CreateAsync(std::function<void(TValue)> callback) {
    if (creatFun)
      creatFun(std::move(callback));
    else
      callback(TValue{});
  }
  // Kept while below the limit; otherwise disposed of (or, without a destroyer, let go).
  void Add(TValue value) {
    if (static_cast<long long>(pool.size()) < maxLimit)
      pool.push_back(std::move(value));
    else if (destroyFun)
      destroyFun(std::move(value));
  }
  void Clear() {
    std::deque<TValue> kept = std::move(pool);
    pool.clear();
    if (destroyFun)
      for (auto& v : kept) destroyFun(std::move(v));
  }

 private:
  TValue takeOldest() {
    TValue v = std::move(pool.front());
    pool.pop_front();
    return v;
  }

  int maxLimit = INT_MAX;
  std::deque<TValue> pool;
  CreatObjectFun creatFun;
  DestroyObjectFun destroyFun;
};

}  // namespace VURovev::Common
