#pragma once
// Classes by full name, each made by a factory: what the game registers its pluggable classes in
// (ad networks, information collection), a fake laid over a real class by a test.
//
//   FactoryRegistry<Shape> shapes;
//   Registration square = shapes.add("geo.Square", [] { return std::make_unique<Square>(); });
//   auto s = shapes.create("geo.Square");
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/internal/class_registry.h"
#include "engine/platform/registration.h"

namespace engine {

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
