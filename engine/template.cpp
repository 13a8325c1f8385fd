#include "engine/template.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {

using json = nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw AssetError(where + ": " + what); }

std::string nodeWhere(const std::string& source, const std::string& nodePath) {
  return source + ": node '" + nodePath + "'";
}

// Merges a node's own keys over a base node (an included template's root, or a descendant named
// by an override).
void mergeNode(json& base, const json& patch, const std::string& where) {
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    const std::string& key = it.key();
    if (key == "include" || key == "overrides") continue;
    if (key == "components") {
      if (!it->is_array()) fail(where, "\"components\" must be an array");
      json& comps = base["components"];
      if (!comps.is_array()) comps = json::array();
      for (const json& c : *it) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          fail(where, "every component needs a \"type\" string");
        auto same = std::find_if(comps.begin(), comps.end(), [&](const json& e) { return e.value("type", "") == c["type"]; });
        if (same == comps.end())
          comps.push_back(c);
        else
          for (auto f = c.begin(); f != c.end(); ++f) (*same)[f.key()] = *f;
      }
    } else if (key == "children") {
      if (!it->is_array()) fail(where, "\"children\" must be an array");
      json& kids = base["children"];
      if (!kids.is_array()) kids = json::array();
      for (const json& c : *it) kids.push_back(c);
    } else {
      base[key] = *it;
    }
  }
}

json* findByPath(json& node, std::string_view path) {
  json* cur = &node;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string part(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    json* next = nullptr;
    if (cur->contains("children"))
      for (json& c : (*cur)["children"])
        if (c.value("name", "") == part) {
          next = &c;
          break;
        }
    if (!next) return nullptr;
    cur = next;
  }
  return cur;
}

struct Expander {
  Assets* assets;
  std::vector<std::string> stack;  // includes being expanded, for cycle reports
  size_t nodes = 0;

  json expand(const json& node, const std::string& source, const std::string& path) {
    std::string where = nodeWhere(source, path);
    if (!node.is_object()) fail(where, "a node must be a JSON object");
    json out;
    if (node.contains("include")) {
      if (!node["include"].is_string()) fail(where, "\"include\" must be a resource path");
      std::string inc = Assets::normalize(node["include"].get<std::string>());
      if (std::find(stack.begin(), stack.end(), inc) != stack.end()) {
        std::string chain;
        for (auto& s : stack) chain += s + " -> ";
        fail(where, "include cycle: " + chain + inc);
      }
      if (!assets) fail(where, "include of '" + inc + "' with no asset store");
      auto file = assets->locate(inc);
      if (!file) fail(where, "included template '" + inc + "' not found");
      json included = Assets::parseJson(Assets::readFile(*file), file->string());
      stack.push_back(inc);
      out = expandRaw(included, file->string(), included.value("name", inc));
      stack.pop_back();
      mergeNode(out, node, where);
      if (node.contains("overrides")) {
        if (!node["overrides"].is_object()) fail(where, "\"overrides\" must be an object of paths");
        for (auto it = node["overrides"].begin(); it != node["overrides"].end(); ++it) {
          json* target = findByPath(out, it.key());
          if (!target) fail(where, "override path '" + it.key() + "' names no object of the included template");
          size_t before = target->contains("children") ? (*target)["children"].size() : 0;
          mergeNode(*target, *it, where + " override '" + it.key() + "'");
          // Children an override adds may include templates of their own, like the node's own.
          if (target->contains("children")) {
            json& kids = (*target)["children"];
            for (size_t i = before; i < kids.size(); ++i)
              kids[i] = expand(kids[i], source, path + "/" + it.key() + "/" + kids[i].value("name", "?"));
          }
        }
      }
      // Children added by the including node may themselves include templates.
      if (node.contains("children")) {
        json& kids = out["children"];
        size_t added = node["children"].size();
        for (size_t i = kids.size() - added; i < kids.size(); ++i)
          kids[i] = expand(kids[i], source, path + "/" + kids[i].value("name", "?"));
      }
      return out;
    }
    return expandRaw(node, source, path);
  }

  json expandRaw(const json& node, const std::string& source, const std::string& path) {
    std::string where = nodeWhere(source, path);
    if (!node.is_object()) fail(where, "a node must be a JSON object");
    ++nodes;
    json out = node;
    if (out.contains("children")) {
      if (!out["children"].is_array()) fail(where, "\"children\" must be an array");
      for (json& c : out["children"]) {
        if (!c.is_object()) fail(where, "a child must be a JSON object");
        std::string childPath = path + "/" + c.value("name", c.contains("include") ? c["include"].get<std::string>() : "?");
        if (c.contains("include"))
          c = expand(c, source, childPath);
        else
          c = expandRaw(c, source, childPath);
      }
    }
    return out;
  }
};

size_t countNodes(const json& n) {
  size_t k = 1;
  if (n.contains("children"))
    for (auto& c : n["children"]) k += countNodes(c);
  return k;
}

Vec3 readVec3(const json& j, const std::string& where, const char* key) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    fail(where, std::string("\"") + key + "\" must be [x, y, z]");
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

struct PendingFields {
  Ref<Component> component;
  const json* fields;
  std::string where;
};

GameObject& build(World& w, const json& node, GameObject* parent, const std::string& source,
                  const std::string& path, std::vector<PendingFields>& pending, GameObject** made) {
  std::string where = nodeWhere(source, path);
  std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "GameObject";
  GameObject& o = w.createObject(name, parent);
  if (made && !*made) *made = &o;  // so a failure further down can take the whole tree away
  Transform& tr = o.transform();
  if (node.contains("position")) tr.setLocalPosition(readVec3(node["position"], where, "position"));
  if (node.contains("rotation")) tr.setLocalEulerAngles(readVec3(node["rotation"], where, "rotation"));
  if (node.contains("scale")) tr.setLocalScale(readVec3(node["scale"], where, "scale"));
  if (node.contains("tag")) {
    if (!node["tag"].is_string()) fail(where, "\"tag\" must be a string");
    o.setTag(node["tag"].get<std::string>());
  }
  if (node.contains("layer")) {
    if (!node["layer"].is_number_integer()) fail(where, "\"layer\" must be an integer");
    o.setLayer(node["layer"].get<int>());
  }
  if (node.contains("active")) {
    if (!node["active"].is_boolean()) fail(where, "\"active\" must be true or false");
    o.setActive(node["active"].get<bool>());
  }
  if (node.contains("components")) {
    for (const json& c : node["components"]) {
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        fail(where, "every component needs a \"type\" string");
      std::string type = c["type"].get<std::string>();
      if (!ComponentRegistry::has(type)) fail(where, "unknown component type '" + type + "'");
      Component* comp = o.addComponent(type);
      if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean()) fail(where, "\"enabled\" of " + type + " must be true or false");
        comp->setEnabled(c["enabled"].get<bool>());
      }
      pending.push_back({Ref<Component>(comp), &c, where + " component " + type});
    }
  }
  if (node.contains("children"))
    for (const json& c : node["children"]) build(w, c, &o, source, path + "/" + c.value("name", "GameObject"), pending, nullptr);
  return o;
}

}  // namespace

std::shared_ptr<const Template> Template::fromJson(nlohmann::json root, std::string source, Assets* includes) {
  Expander ex{includes, {}, 0};
  auto t = std::shared_ptr<Template>(new Template());
  t->root_ = ex.expand(root, source, root.value("name", "root"));
  t->source_ = std::move(source);
  t->nodeCount_ = countNodes(t->root_);
  return t;
}

class TemplateInstantiator {
 public:
  static void readFields(Component& c, const TemplateFields& f) { c.readFields(f); }
};

GameObject* instantiate(const Template& tpl, GameObject* parent) {
  World* w = parent ? &parent->world() : World::current();
  if (!w) return nullptr;
  std::vector<PendingFields> pending;
  pending.reserve(tpl.nodeCount());
  w->beginCreationBatch();
  GameObject* root = nullptr;
  try {
    build(*w, tpl.root(), parent, tpl.source(), tpl.root().value("name", "root"), pending, &root);
    for (auto& p : pending)
      if (Component* c = p.component.get())
        TemplateInstantiator::readFields(*c, TemplateFields(*p.fields, *root, p.where));
  } catch (const AssetError& e) {
    log::error(e.what());
    if (root) w->destroy(root);
    w->endCreationBatch();
    if (!w->inFrame()) w->flushDestroyed();
    return nullptr;
  }
  w->endCreationBatch();
  return root;
}

GameObject* instantiate(std::string_view path, GameObject* parent) {
  World* w = parent ? &parent->world() : World::current();
  if (!w || !w->assets()) {
    log::error("no asset store to load template " + std::string(path));
    return nullptr;
  }
  auto tpl = w->assets()->prefab(path);
  if (!tpl) return nullptr;
  return instantiate(*tpl, parent);
}

GameObject* cloneObject(const GameObject& original, GameObject* parent) {
  World& w = original.world();
  GameObject& copy = w.createObject(original.name(), parent);
  copy.setTag(original.tag());
  copy.setLayer(original.layer());
  copy.transform().setLocalPosition(original.transform().localPosition());
  copy.transform().setLocalRotation(original.transform().localRotation());
  copy.transform().setLocalScale(original.transform().localScale());
  copy.setActive(original.activeSelf());
  for (GameObject* c : original.children()) cloneObject(*c, &copy);
  return &copy;
}

// ---------------------------------------------------------------------------------------------

const nlohmann::json* TemplateFields::find(std::string_view name) const {
  auto it = fields_.find(name);
  return it == fields_.end() ? nullptr : &*it;
}

bool TemplateFields::has(std::string_view name) const { return find(name) != nullptr; }

void TemplateFields::fail(std::string_view field, std::string_view problem) const {
  throw AssetError(where_ + " field '" + std::string(field) + "': " + std::string(problem));
}

bool TemplateFields::read(std::string_view name, int& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!j->is_number_integer()) fail(name, "must be an integer");
  out = j->get<int>();
  return true;
}
bool TemplateFields::read(std::string_view name, float& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!j->is_number()) fail(name, "must be a number");
  out = j->get<float>();
  return true;
}
bool TemplateFields::read(std::string_view name, bool& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!j->is_boolean()) fail(name, "must be true or false");
  out = j->get<bool>();
  return true;
}
bool TemplateFields::read(std::string_view name, std::string& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!j->is_string()) fail(name, "must be a string");
  out = j->get<std::string>();
  return true;
}
bool TemplateFields::read(std::string_view name, Vec2& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!j->is_array() || j->size() != 2 || !(*j)[0].is_number() || !(*j)[1].is_number()) fail(name, "must be [x, y]");
  out = {(*j)[0].get<float>(), (*j)[1].get<float>()};
  return true;
}
bool TemplateFields::read(std::string_view name, Vec3& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!j->is_array() || j->size() != 3) fail(name, "must be [x, y, z]");
  for (auto& v : *j)
    if (!v.is_number()) fail(name, "must be [x, y, z]");
  out = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>()};
  return true;
}
bool TemplateFields::read(std::string_view name, Color& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!j->is_array() || (j->size() != 3 && j->size() != 4)) fail(name, "must be [r, g, b] or [r, g, b, a]");
  for (auto& v : *j)
    if (!v.is_number()) fail(name, "must be [r, g, b] or [r, g, b, a]");
  out = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(), j->size() == 4 ? (*j)[3].get<float>() : 1.0f};
  return true;
}

namespace {
template <class T, class Check>
bool readList(const TemplateFields& f, const json* j, std::string_view name, std::vector<T>& out, Check ok,
              const char* kind) {
  if (!j) return false;
  if (!j->is_array()) f.fail(name, std::string("must be an array of ") + kind);
  std::vector<T> v;
  for (auto& e : *j) {
    if (!ok(e)) f.fail(name, std::string("must be an array of ") + kind);
    v.push_back(e.template get<T>());
  }
  out = std::move(v);
  return true;
}
}  // namespace

bool TemplateFields::read(std::string_view name, std::vector<int>& out) const {
  return readList<int>(*this, find(name), name, out, [](const json& e) { return e.is_number_integer(); }, "integers");
}
bool TemplateFields::read(std::string_view name, std::vector<float>& out) const {
  return readList<float>(*this, find(name), name, out, [](const json& e) { return e.is_number(); }, "numbers");
}
bool TemplateFields::read(std::string_view name, std::vector<std::string>& out) const {
  return readList<std::string>(*this, find(name), name, out, [](const json& e) { return e.is_string(); }, "strings");
}
bool TemplateFields::read(std::string_view name, std::vector<Vec3>& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!j->is_array()) fail(name, "must be an array of [x, y, z]");
  std::vector<Vec3> v;
  for (auto& e : *j) v.push_back(readVec3(e, where_ + " field '" + std::string(name) + "'", "element"));
  out = std::move(v);
  return true;
}

GameObject* TemplateFields::resolve(const json& ref, std::string_view field) const {
  if (ref.is_null()) return nullptr;
  if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) fail(field, "must be { \"ref\": \"path\" }");
  std::string path = ref["ref"].get<std::string>();
  if (path.empty() || path == ".") return &root_;
  GameObject* o = root_.find(path);
  if (!o) fail(field, "names no object at '" + path + "'");
  return o;
}

GameObject* TemplateFields::object(std::string_view name) const {
  const json* j = find(name);
  return j ? resolve(*j, name) : nullptr;
}

std::vector<GameObject*> TemplateFields::objects(std::string_view name) const {
  std::vector<GameObject*> out;
  const json* j = find(name);
  if (!j) return out;
  if (!j->is_array()) fail(name, "must be an array of refs");
  for (auto& e : *j) out.push_back(resolve(e, name));
  return out;
}

Vec3 vec3FromJson(const nlohmann::json& j, const std::string& where) { return readVec3(j, where, "value"); }

}  // namespace engine
