#pragma once
// Component types by name, so that templates can create the game's components:
//
//   ENGINE_COMPONENT(NewUI_Start);
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Component;
class ComponentKind;

namespace ComponentRegistry {
using Factory = std::function<std::unique_ptr<Component>()>;
// `kind` (the class's ComponentKind) lets the world skip the steps the class leaves empty.
bool add(std::string name, std::type_index type, Factory factory, const ComponentKind* kind = nullptr);
std::unique_ptr<Component> create(std::string_view name);
// The kind registered with the name, or null.
const ComponentKind* kindOf(std::string_view name);
bool has(std::string_view name);
// The registered name of a type, or its C++ name when not registered.
std::string nameOf(std::type_index type);
std::vector<std::string> names();
}  // namespace ComponentRegistry

}  // namespace engine

#define ENGINE_COMPONENT_NAMED(Class, Name)                                                    \
  static const bool ENGINE_REG_CONCAT(engine_component_registered_, __LINE__) =              \
      ::engine::ComponentRegistry::add(                                                      \
          Name, typeid(Class), [] { return std::unique_ptr<::engine::Component>(new Class()); }, \
          &::engine::ComponentKind::of<Class>())
#define ENGINE_COMPONENT(Class) ENGINE_COMPONENT_NAMED(Class, #Class)
#define ENGINE_REG_CONCAT_INNER(a, b) a##b
#define ENGINE_REG_CONCAT(a, b) ENGINE_REG_CONCAT_INNER(a, b)
