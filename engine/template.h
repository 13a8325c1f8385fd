#pragma once
// Templates: a tree of named objects with their components and fields, stored as JSON.
//
//   { "name": "Shop", "active": true, "tag": "Untagged", "layer": 5,
//     "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "Button", "interactable": true },
//                     { "type": "ShopPage", "buy": { "ref": "Buy" } } ],
//     "children": [ { "name": "Buy" },
//                   { "include": "NewUI/Frame", "name": "Frame",
//                     "overrides": { "Title": { "components": [ { "type": "Text", "text": "快餐" } ] } } } ] }
//
// A node with "include" starts as the included template's root; its own keys then override the
// root's, its "components" merge into the root's by type, its "children" are added, and each
// entry of "overrides" patches the descendant at that path the same way. Refs ({ "ref": "a/b" })
// name objects by path from the template's root.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets.h"
#include "engine/math.h"

namespace engine {

class GameObject;
class World;

class Template {
 public:
  // Expands includes through the asset store; throws AssetError naming the file and node.
  static std::shared_ptr<const Template> fromJson(nlohmann::json root, std::string source, Assets* includes);
  // Objects may nest this deep, includes counted; no template of the game comes near it.
  static constexpr size_t kMaxDepth = 48;
  // Objects one template may make, includes expanded: the largest of the game makes about 1,100,
  // and a handful of files including each other ten times over would make millions.
  static constexpr size_t kMaxObjects = 20000;

  const nlohmann::json& root() const { return root_; }
  const std::string& source() const { return source_; }
  size_t nodeCount() const { return nodeCount_; }

 private:
  nlohmann::json root_;
  std::string source_;
  size_t nodeCount_ = 0;
};

// Builds the template's objects under parent (local placement from the template). Every
// component's fields are read before any component wakes. Null, with a log line naming the file
// and node, on a malformed template.
GameObject* instantiate(const Template& tpl, GameObject* parent = nullptr);
// Loads through the current world's assets; a missing template reads as none and is logged.
GameObject* instantiate(std::string_view path, GameObject* parent = nullptr);
// A copy of a live object tree (names, flags, transforms; components are not copied).
GameObject* cloneObject(const GameObject& original, GameObject* parent = nullptr);

// The fields of one component in a template.
class TemplateFields {
 public:
  TemplateFields(const nlohmann::json& fields, GameObject& root, std::string where)
      : fields_(fields), root_(root), where_(std::move(where)) {}
  // The same with where the fields sit told by `where(context)`, called only once a message
  // needs it (the context must outlive the fields).
  using WhereFn = std::string (*)(const void* context);
  TemplateFields(const nlohmann::json& fields, GameObject& root, WhereFn where, const void* context)
      : fields_(fields), root_(root), whereFn_(where), whereContext_(context) {}

  bool has(std::string_view name) const;
  // Reads a field into out when present and returns whether it was; a field of the wrong kind
  // throws AssetError naming the file, the object and the field.
  bool read(std::string_view name, int& out) const;
  bool read(std::string_view name, float& out) const;
  bool read(std::string_view name, bool& out) const;
  bool read(std::string_view name, std::string& out) const;
  bool read(std::string_view name, Vec2& out) const;
  bool read(std::string_view name, Vec3& out) const;
  bool read(std::string_view name, Color& out) const;
  bool read(std::string_view name, std::vector<int>& out) const;
  bool read(std::string_view name, std::vector<float>& out) const;
  bool read(std::string_view name, std::vector<std::string>& out) const;
  bool read(std::string_view name, std::vector<Vec3>& out) const;
  // An object named by { "ref": "path" }; null when the field is absent or null. A ref to a
  // path that does not exist throws.
  GameObject* object(std::string_view name) const;
  std::vector<GameObject*> objects(std::string_view name) const;
  template <class T>
  T* component(std::string_view name) const;
  template <class T>
  std::vector<T*> components(std::string_view name) const;

  const nlohmann::json& raw() const { return fields_; }
  const std::string& where() const;
  [[noreturn]] void fail(std::string_view field, std::string_view problem) const;

 private:
  const nlohmann::json* find(std::string_view name) const;
  GameObject* resolve(const nlohmann::json& ref, std::string_view field) const;
  const nlohmann::json& fields_;
  GameObject& root_;
  mutable std::string where_;
  mutable WhereFn whereFn_ = nullptr;
  const void* whereContext_ = nullptr;
};

// Vector helpers for JSON: [x, y, z] arrays.
Vec3 vec3FromJson(const nlohmann::json& j, const std::string& where);

}  // namespace engine

#include "engine/object.h"

namespace engine {
template <class T>
T* TemplateFields::component(std::string_view name) const {
  GameObject* o = object(name);
  if (!o) return nullptr;
  T* c = o->getComponent<T>();
  if (!c) fail(name, "the object it names has no component of the wanted type");
  return c;
}
template <class T>
std::vector<T*> TemplateFields::components(std::string_view name) const {
  std::vector<T*> out;
  for (GameObject* o : objects(name)) {
    T* c = o ? o->getComponent<T>() : nullptr;
    if (o && !c) fail(name, "an object it names has no component of the wanted type");
    out.push_back(c);
  }
  return out;
}
}  // namespace engine
