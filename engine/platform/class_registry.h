#pragma once
// Classes by full name ("com.example.palluzentra.PalluZtrUtils"). An entry is whatever describes
// a class to its user: a factory, or a richer definition (the Java bridge keeps constructors and
// static members together).
//
// Registrations stack: a newer entry of a name hides the older one until it is released, so a
// test can lay a fake over the desktop implementation and take it away again.
//
//   FactoryRegistry<Shape> shapes;
//   Registration square = shapes.add("geo.Square", [] { return std::make_unique<Square>(); });
//   auto s = shapes.create("geo.Square");
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Undoes one registration when destroyed or released. Movable, not copyable.
class Registration {
 public:
  Registration() = default;
  explicit Registration(std::function<void()> undo) : undo_(std::move(undo)) {}
  Registration(Registration&& other) noexcept;
  Registration& operator=(Registration&& other) noexcept;
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
  ~Registration();

  // Undoes now; later calls and the destructor do nothing.
  void release();
  // Keeps the registration for the rest of the run.
  void keep() { undo_ = nullptr; }
  bool active() const { return static_cast<bool>(undo_); }

 private:
  std::function<void()> undo_;
};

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

// The common case: each entry makes a new object of a class derived from Base.
template <class Base, class... Args>
class FactoryRegistry : public ClassRegistry<std::function<std::unique_ptr<Base>(Args...)>> {
 public:
  using Factory = std::function<std::unique_ptr<Base>(Args...)>;

  // Null when no class of that name is registered.
  std::unique_ptr<Base> create(std::string_view name, Args... args) const {
    std::optional<Factory> factory = this->find(name);
    if (!factory || !*factory) return nullptr;
    return (*factory)(std::forward<Args>(args)...);
  }
};

}  // namespace engine
