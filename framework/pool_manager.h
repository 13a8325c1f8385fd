#pragma once
// One ObjectPool per key, made on first use with the manager's creator and destroyer bound to
// the key.
#include <climits>
#include <functional>
#include <map>
#include <memory>

#include "framework/object_pool.h"

namespace VURovev::Common {

template <class TKey, class TValue>
class PoolManager {
 public:
  using CreatObjectFun = std::function<void(const TKey&, std::function<void(TValue)>)>;
  using DestroyObjectFun = std::function<void(const TKey&, TValue)>;

  PoolManager(CreatObjectFun c, DestroyObjectFun d) : creatFun(std::move(c)), destroyFun(std::move(d)) {}
  // Each pool's creator and destroyer call back into this manager, so it stays where it was made.
  PoolManager(const PoolManager&) = delete;
  PoolManager& operator=(const PoolManager&) = delete;
  PoolManager(PoolManager&&) = delete;
  PoolManager& operator=(PoolManager&&) = delete;

  // The limit of pools made from now on; existing pools keep theirs.
  void SetMaxLimit(int v) { maxLimit = v; }

  TValue Get(const TKey& key) {
    auto it = pools.find(key);
    if (it == pools.end()) {
      if (!creatFun) return TValue{};
      it = AddPool(key);
    }
    return it->second->Get();
  }
  void GetAsync(const TKey& key, std::function<void(TValue)> callback) {
    auto it = pools.find(key);
    if (it == pools.end()) {
      if (!creatFun) {
        callback(TValue{});
        return;
      }
      it = AddPool(key);
    }
    it->second->GetAsync(std::move(callback));
  }
  void Add(const TKey& key, TValue value) {
    auto it = pools.find(key);
    if (it == pools.end()) it = AddPool(key);
    it->second->Add(std::move(value));
  }
  auto AddPool(const TKey& key) {
    auto pool = std::make_unique<ObjectPool<TValue>>(
        [this, key](std::function<void(TValue)> cb) {
          if (creatFun)
            creatFun(key, std::move(cb));
          else
            cb(TValue{});
        },
        [this, key](TValue v) {
          if (destroyFun) destroyFun(key, std::move(v));
        });
    pool->SetMaxLimit(maxLimit);
    return pools.insert_or_assign(key, std::move(pool)).first;
  }
  void Clear(const TKey& key) {
    auto it = pools.find(key);
    if (it == pools.end()) return;
    auto pool = std::move(it->second);
    pools.erase(it);
    pool->Clear();
  }
  void ClearAll() {
    auto all = std::move(pools);
    pools.clear();
    for (auto& [key, pool] : all) pool->Clear();
  }
  bool HasPool(const TKey& key) const { return pools.count(key) > 0; }

 private:
  int maxLimit = INT_MAX;
  std::map<TKey, std::unique_ptr<ObjectPool<TValue>>> pools;
  CreatObjectFun creatFun;
  DestroyObjectFun destroyFun;
};

}  // namespace VURovev::Common
