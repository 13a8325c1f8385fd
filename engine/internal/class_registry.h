#pragma once
// Classes by full name ("com.example.palluzentra.PalluZtrUtils"). An entry is whatever describes
// a class to its user: a factory (`FactoryRegistry`, the public face), or a richer definition (the
// Java bridge keeps constructors and static members together).
//
// Registrations stack: a newer entry of a name hides the older one until it is released, so a
// test can lay a fake over the desktop implementation and take it away again.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/registration.h"

namespace engine {

template <class Entry>
class ClassRegistry {
 public:
  ClassRegistry() = default;
  ClassRegistry(const ClassRegistry&) = delete;
  ClassRegistry& operator=(const ClassRegistry&) = delete;

  // `entry` answers for `name` until the registration is released; it hides any earlier entry of
  // that name meanwhile. The registry must outlive the registration.
  [[nodiscard]] Registration add(std::string name, Entry entry) {
    std::lock_guard lock(mutex_);
    uint64_t id = nextId_++;
    layers_[name].push_back({id, std::move(entry)});
    return Registration([this, name = std::move(name), id] { remove(name, id); });
  }
  // For registrations made by static initialisers, which last for the whole run.
  void addPermanent(std::string name, Entry entry) { add(std::move(name), std::move(entry)).keep(); }

  // A copy of the newest entry of that name, or nothing.
  std::optional<Entry> find(std::string_view name) const {
    std::lock_guard lock(mutex_);
    auto it = layers_.find(name);
    if (it == layers_.end() || it->second.empty()) return std::nullopt;
    return it->second.back().entry;
  }
  bool has(std::string_view name) const { return find(name).has_value(); }

  std::vector<std::string> names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [name, stack] : layers_)
      if (!stack.empty()) out.push_back(name);
    return out;
  }

 private:
  struct Layer {
    uint64_t id;
    Entry entry;
  };

  void remove(const std::string& name, uint64_t id) {
    std::optional<Layer> dropped;  // destroyed after the lock is released: it may own registrations
    {
      std::lock_guard lock(mutex_);
      auto it = layers_.find(name);
      if (it == layers_.end()) return;
      auto& stack = it->second;
      for (auto layer = stack.begin(); layer != stack.end(); ++layer)
        if (layer->id == id) {
          dropped.emplace(std::move(*layer));
          stack.erase(layer);
          break;
        }
      if (stack.empty()) layers_.erase(it);
    }
  }

  mutable std::mutex mutex_;
  std::map<std::string, std::vector<Layer>, std::less<>> layers_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
