/*
 * Turns JSON object descriptions into templates, and templates into live objects in a world.
 * Loading flattens includes and overrides into one plain tree, so instantiating opens no include
 * files. Instantiating walks that tree twice over: first it creates the objects and their
 * components while noting each component's JSON, then it hands every component its fields, once
 * the whole tree stands and refs between objects can resolve. Bad content raises AssetError;
 * loading passes it to the caller, while instantiating logs it, destroys the partial tree and
 * returns null. The TemplateFields readers at the end share the number checks and the error
 * wording of the loader.
 */
#include "engine/template.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/component_registry.h"
#include "engine/internal/nesting.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {

using json = nlohmann::json;

[[noreturn]] void fail(const std::string& where, const std::string& what) { throw AssetError(where + ": " + what); }

std::string nodeWhere(const std::string& source, const std::string& nodePath) {
  return source + ": node '" + nodePath + "'";
}

// A text field of a node, or `fallback` when absent; any other kind is the asset's error.
std::string textField(const json& node, const char* key, const std::string& fallback, const std::string& where) {
  // A value that is no object gives the fallback rather than an error, so a label can be worked
  // out for it before expandRaw or expand rejects it with a full path.
  if (!node.is_object()) return fallback;
  auto it = node.find(key);
  if (it == node.end()) return fallback;
  if (!it->is_string()) fail(where, std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

// The name a child shows in paths and messages: its name, else what it includes.
std::string childLabel(const json& child, const std::string& fallback, const std::string& where) {
  // The inner call runs first, so an "include" that is not a string is reported even when the
  // child has a valid name.
  return textField(child, "name", textField(child, "include", fallback, where), where);
}

// Numbers that fit the field: floats finite and in float range, whole numbers in int range.
bool floatOf(const json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // The range is checked on the double, before the cast: converting a double beyond float range is
  // undefined. On failure out keeps its old value.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

// Refuses numbers written as floats, so 3 is accepted and 3.0 is not. On failure out keeps its old
// value.
bool intOf(const json& j, int& out) {
  if (!j.is_number_integer()) return false;
  // The JSON library keeps non-negative integers it parses as unsigned. Comparing them as uint64_t
  // stops values above the int64_t range from wrapping to negative ones: 3000000000 is above
  // 2147483647 and is refused.
  if (j.is_number_unsigned()) {
    const auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(u);
    return true;
  }
  const auto v = j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

// Wants an array of exactly count numbers, where count may be smaller than the buffer N. When a
// later element is bad, the earlier ones are already written to out, so callers must not use out
// after false.
template <size_t N>
bool floatsOf(const json& j, float (&out)[N], size_t count) {
  if (!j.is_array() || j.size() != count || count > N) return false;
  for (size_t i = 0; i < count; ++i)
    if (!floatOf(j[i], out[i])) return false;
  return true;
}

// Merges a node's own keys over a base node (an included template's root, or a descendant named
// by an override).
void mergeNode(json& base, const json& patch, const std::string& where) {
  // Three merge rules apply by key. Components are matched by type, children are appended, and any
  // other key, including "name" and "position", replaces the base value whole. "include" and
  // "overrides" are instructions to expand and stay out of the result.
  for (auto it = patch.begin(); it != patch.end(); ++it) {
    const std::string& key = it.key();
    if (key == "include" || key == "overrides") continue;
    if (key == "components") {
      if (!it->is_array()) fail(where, "\"components\" must be an array");
      // Indexing a missing key creates a null value, which the next line turns into an array.
      json& comps = base["components"];
      if (!comps.is_array()) comps = json::array();
      for (const json& c : *it) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          fail(where, "every component needs a \"type\" string");
        // Finds the first base component of the same type. Two patch entries of one type therefore
        // both land on that component when the base already has it.
        auto same = std::find_if(comps.begin(), comps.end(), [&](const json& e) {
          return e.is_object() && e.contains("type") && e["type"] == c["type"];
        });
        if (same == comps.end())
          comps.push_back(c);
        else
          for (auto f = c.begin(); f != c.end(); ++f) (*same)[f.key()] = *f;
      }
    } else if (key == "children") {
      if (!it->is_array()) fail(where, "\"children\" must be an array");
      json& kids = base["children"];
      if (!kids.is_array()) kids = json::array();
      for (const json& c : *it) {
        if (!c.is_object()) fail(where, "a child must be a JSON object");
        // Children are appended even when a name repeats. expand depends on this order, since it
        // finds the newly added ones at the tail of the array.
        kids.push_back(c);
      }
    } else {
      base[key] = *it;
    }
  }
}

// Walks down by child names separated by slashes; the first child with a matching name wins. Empty
// parts are skipped, so "a//b" equals "a/b" and an empty path gives the starting node. Returns
// null when a part matches nothing.
json* findByPath(json& node, std::string_view path) {
  json* cur = &node;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string part(path.substr(0, slash));
    // For "a/b" the part is "a" and the path becomes "b"; without a slash, substr takes the rest
    // and the emptied path ends the loop.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    json* next = nullptr;
    if (cur->is_object() && cur->contains("children") && (*cur)["children"].is_array())
      for (json& c : (*cur)["children"])
        if (c.is_object() && c.contains("name") && c["name"].is_string() && c["name"].get_ref<const std::string&>() == part) {
          next = &c;
          break;
        }
    if (!next) return nullptr;
    cur = next;
  }
  return cur;
}

// Holds the state of one load. The object count grows over the whole load, while the include stack
// and the depth rise and fall with the recursion.
struct Expander {
  Assets* assets;
  std::vector<std::string> stack;  // includes being expanded, for cycle reports
  size_t nodes = 0;
  size_t depth = 0;  // objects above the node being expanded, across includes

  // Scope guard that counts one nesting level for as long as expandRaw works on a node and its
  // children. Exactly kMaxDepth levels are allowed; the next one fails.
  struct Deeper {
    Expander& e;
    Deeper(Expander& ex, const std::string& where) : e(ex) {
      if (++e.depth > Template::kMaxDepth)
        fail(where, fmt::format("objects nest deeper than {} levels", Template::kMaxDepth));
    }
    ~Deeper() { --e.depth; }
  };

  // Resolves a node that may have an include. The order is: expand the included template, lay the
  // node's own keys over it, apply the overrides, then expand the children the node added. Later
  // steps win over earlier ones.
  json expand(const json& node, const std::string& source, const std::string& path) {
    std::string where = nodeWhere(source, path);
    if (!node.is_object()) fail(where, "a node must be a JSON object");
    json out;
    if (node.contains("include")) {
      if (!node["include"].is_string()) fail(where, "\"include\" must be a resource path");
      // The stack holds normalized paths and the cycle check compares text, so the path has to be
      // normalized before the search.
      std::string inc = Assets::normalize(node["include"].get<std::string>());
      // The top template is not on the stack itself. If A has a child that includes A, the first
      // include is expanded and the same child inside it then reports the cycle as "A -> A".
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
      out = expandRaw(included, file->string(), textField(included, "name", inc, file->string()));
      // Popped before the node's own children are expanded, so a child added to an instance of a
      // template may include that same template again without counting as a cycle.
      stack.pop_back();
      mergeNode(out, node, where);
      if (node.contains("overrides")) {
        if (!node["overrides"].is_object()) fail(where, "\"overrides\" must be an object of paths");
        for (auto it = node["overrides"].begin(); it != node["overrides"].end(); ++it) {
          if (!it->is_object()) fail(where, "override '" + it.key() + "' must be an object");
          // Paths start below the included root and use the names after merging, so the root's own
          // name is not part of them.
          json* target = findByPath(out, it.key());
          if (!target) fail(where, "override path '" + it.key() + "' names no object of the included template");
          // Remembers how many children the target had. mergeNode appends, so everything from this
          // index on is new and still unexpanded; the earlier ones must not be expanded and
          // counted a second time.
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
        // The node's children sit at the tail, after those of the template, which expandRaw has
        // already handled. With 2 template children and 1 added, the size is 3 and the loop starts
        // at index 2.
        size_t added = node["children"].size();
        for (size_t i = kids.size() - added; i < kids.size(); ++i)
          kids[i] = expand(kids[i], source, path + "/" + childLabel(kids[i], "?", where));
      }
      return out;
    }
    return expandRaw(node, source, path);
  }

  // Copies a node and expands its children in place, going through expand for those with an
  // include. Both limits are enforced here, so included objects count like written ones.
  json expandRaw(const json& node, const std::string& source, const std::string& path) {
    std::string where = nodeWhere(source, path);
    if (!node.is_object()) fail(where, "a node must be a JSON object");
    Deeper deeper(*this, where);
    // The counter does not go down again, unlike the depth. It stops a few small templates that
    // include each other several times from multiplying into a huge tree.
    if (++nodes > Template::kMaxObjects)
      fail(where, fmt::format("the template makes more than {} objects (includes counted)", Template::kMaxObjects));
    // The result is dropped; the call is there to reject a name that is not a string.
    textField(node, "name", "", where);
    if (node.contains("components") && !node["components"].is_array()) fail(where, "\"components\" must be an array");
    json out = node;
    if (out.contains("children")) {
      if (!out["children"].is_array()) fail(where, "\"children\" must be an array");
      for (json& c : out["children"]) {
        if (!c.is_object()) fail(where, "a child must be a JSON object");
        std::string childPath = path + "/" + childLabel(c, "?", where);
        if (c.contains("include"))
          c = expand(c, source, childPath);
        else
          c = expandRaw(c, source, childPath);
      }
    }
    return out;
  }
};

// Run on the expanded tree, so included objects are counted. instantiate uses the number to
// reserve its node list.
size_t countNodes(const json& n) {
  size_t k = 1;
  if (n.contains("children"))
    for (auto& c : n["children"]) k += countNodes(c);
  return k;
}

Vec3 readVec3(const json& j, const std::string& where, const char* key) {
  float v[3];
  if (!floatsOf(j, v, 3)) fail(where, std::string("\"") + key + "\" must be [x, y, z] (numbers within float range)");
  return {v[0], v[1], v[2]};
}

// What an instantiation is building. Messages name the node by its path, worked out only when
// one is written, so instantiating a good template builds no text.
struct Building {
  // The pointers and string views in here refer into the template's JSON and source, so the
  // template must stay alive while a Building is in use.
  World* w;
  const std::string* source;
  struct Node {
    const json* node;
    size_t parent;  // index in nodes, or npos for the root
  };
  // Nodes in creation order, each parent before its children. Links are indexes rather than
  // pointers because the vector may grow.
  std::vector<Node> nodes;
  struct Pending {
    Ref<Component> component;
    const json* fields;
    size_t node;
    std::string_view type;
  };
  // Components whose fields are still to be read, in creation order.
  std::vector<Pending> pending;

  // Follows the parent indexes up to the root and joins the names on the way back, for example
  // "root/Door/Handle". A name that is not a string throws, located by its parent since the node
  // has no usable name.
  std::string pathOf(size_t i) const {
    const Node& n = nodes[i];
    if (n.parent == std::string::npos) return textField(*n.node, "name", "root", *source);
    return pathOf(n.parent) + "/" + textField(*n.node, "name", "GameObject", whereOf(n.parent));
  }
  std::string whereOf(size_t i) const { return nodeWhere(*source, pathOf(i)); }
  // Plain function with an untyped context, so TemplateFields can keep it without building text.
  // The context is a pair of the Building and an index into pending, and both must still be there
  // when it is called.
  static std::string pendingWhere(const void* context) {
    const auto* c = static_cast<const std::pair<const Building*, size_t>*>(context);
    const Pending& p = c->first->pending[c->second];
    return c->first->whereOf(p.node) + " component " + std::string(p.type);
  }
};

// A node's name; a name that is no text is named from where the parent stands, as every message
// about a node is.
std::string_view nameOf(const json& node, const Building& b, size_t at) {
  // The node must already be in the Building's list, because pathOf looks it up by index to raise
  // the error. The returned view points into the template's JSON.
  auto it = node.find("name");
  if (it == node.end()) return "GameObject";
  if (!it->is_string()) b.pathOf(at);  // throws, naming the parent
  return it->get_ref<const std::string&>();
}

// Creates one object with its transform, flags and components, then recurses into the children.
// Component fields are not read here but queued in pending, since a ref may name an object that
// comes later in the tree.
GameObject& build(Building& b, const json& node, GameObject* parent, size_t parentNode, GameObject** made) {
  const size_t at = b.nodes.size();
  b.nodes.push_back({&node, parentNode});
  // Kept as a lambda so the path text is built just when an error needs it.
  auto where = [&] { return b.whereOf(at); };
  // Room for its children and components, and one component more that game code adds to a
  // made object now and then (a walker on a passenger, a belt ride on a bag).
  auto count = [&](const char* key) {
    auto it = node.find(key);
    return it != node.end() && it->is_array() ? it->size() : 0;
  };
  GameObject& o = b.w->createObjectNamed(nameOf(node, b, at), parent, {count("children"), count("components") + 1});
  if (made && !*made) *made = &o;  // so a failure further down can take the whole tree away
  Transform& tr = o.transform();
  auto field = [&](const char* key) -> const json* {
    auto it = node.find(key);
    return it == node.end() ? nullptr : &*it;
  };
  auto vec3 = [&](const json& j, const char* key) {
    float v[3];
    // A good value takes the first branch without building a message. A bad one is checked again
    // by readVec3, which throws with the full location.
    return floatsOf(j, v, 3) ? Vec3{v[0], v[1], v[2]} : readVec3(j, where(), key);  // which then fails
  };
  if (const json* j = field("position")) tr.setLocalPosition(vec3(*j, "position"));
  if (const json* j = field("rotation")) tr.setLocalEulerAngles(vec3(*j, "rotation"));
  if (const json* j = field("scale")) tr.setLocalScale(vec3(*j, "scale"));
  if (const json* j = field("tag")) {
    if (!j->is_string()) fail(where(), "\"tag\" must be a string");
    if (o.tag() != j->get_ref<const std::string&>()) o.setTag(j->get<std::string>());
  }
  if (const json* j = field("layer")) {
    int layer = 0;
    if (!intOf(*j, layer)) fail(where(), "\"layer\" must be an integer");
    o.setLayer(layer);
  }
  if (const json* j = field("active")) {
    if (!j->is_boolean()) fail(where(), "\"active\" must be true or false");
    o.setActive(j->get<bool>());
  }
  if (const json* comps = field("components")) {
    if (!comps->is_array()) fail(where(), "\"components\" must be an array");
    for (const json& c : *comps) {
      auto t = c.is_object() ? c.find("type") : c.end();
      if (!c.is_object() || t == c.end() || !t->is_string()) fail(where(), "every component needs a \"type\" string");
      const std::string& type = t->get_ref<const std::string&>();
      if (!ComponentRegistry::has(type)) fail(where(), "unknown component type '" + type + "'");
      Component* comp = o.addComponent(type);
      if (auto e = c.find("enabled"); e != c.end()) {
        if (!e->is_boolean()) fail(where(), "\"enabled\" of " + type + " must be true or false");
        comp->setEnabled(e->get<bool>());
      }
      // Held through a Ref, not a raw pointer, so that a component gone before its turn reads as
      // null and is skipped.
      b.pending.push_back({Ref<Component>(comp), &c, at, type});
    }
  }
  if (const json* kids = field("children"))
    for (const json& c : *kids) build(b, c, &o, at, nullptr);
  return o;
}
}  // namespace

// Expands and checks the JSON once, so the result can be instantiated many times. A null includes
// is fine as long as no node has an include; otherwise expand reports the missing asset store.
std::shared_ptr<const Template> Template::fromJson(nlohmann::json root, std::string source, Assets* includes) {
  Expander ex{includes, {}, 0, 0};
  auto t = std::shared_ptr<Template>(new Template());
  try {
    t->root_ = ex.expand(root, source, textField(root, "name", "root", source));
  } catch (const nlohmann::json::exception& e) {
    // Every kind check above should come first; a missed one is still the asset's error.
    throw AssetError(source + ": " + e.what());
  }
  t->source_ = std::move(source);
  // Must follow the expansion, as the count covers included objects too.
  t->nodeCount_ = countNodes(t->root_);
  return t;
}

// Gives instantiate a way to call Component::readFields, which component classes such as
// SkeletonAnimation declare as protected.
class TemplateInstantiator {
 public:
  static void readFields(Component& c, const TemplateFields& f) { c.readFields(f); }
};

// Builds the tree under parent, in the parent's world, or in the current world when parent is
// null. Returns null without a world or after a logged content error, in which case no partial
// tree is left to the caller.
GameObject* instantiate(const Template& tpl, GameObject* parent) {
  World* w = parent ? &parent->world() : World::current();
  if (!w) return nullptr;
  // The lists are kept for the next instantiation (one a level, as a component's awake may
  // instantiate another template), so a steady frame allocates nothing for them.
  static std::vector<std::unique_ptr<Building>> kept;
  static size_t depth = 0;
  if (kept.size() <= depth) kept.push_back(nullptr);
  const detail::NestingLevel level(depth);
  // Moving the Building out of its slot gives this call sole use of it. The slot is addressed by
  // index each time, because a nested instantiate may grow the list and move its elements.
  std::unique_ptr<Building> mine = std::move(kept[depth - 1]);
  if (!mine) mine.reset(new Building{w, &tpl.source(), {}, {}});
  Building& b = *mine;
  b.w = w;
  // A reused Building still refers to the template of an earlier call, so world and source are set
  // again along with clearing the lists.
  b.source = &tpl.source();
  b.nodes.clear();
  b.pending.clear();
  b.nodes.reserve(tpl.nodeCount());
  w->beginCreationBatch();
  GameObject* root = nullptr;
  std::string failure;
  try {
    build(b, tpl.root(), parent, std::string::npos, &root);
    // Second pass: every object exists now, so a ref can point anywhere in the tree, whatever the
    // order in the file.
    for (size_t i = 0; i < b.pending.size(); ++i)
      if (Component* c = b.pending[i].component.get()) {
        // Lives on the stack for the length of one readFields call, which is as long as the error
        // location can be asked for through it.
        const std::pair<const Building*, size_t> context{&b, i};
        TemplateInstantiator::readFields(*c, TemplateFields(*b.pending[i].fields, *root, &Building::pendingWhere, &context));
      }
  } catch (const AssetError& e) {
    failure = e.what();
  } catch (const nlohmann::json::exception& e) {
    // A kind mismatch the checks missed is the template's error too.
    failure = tpl.source() + ": " + e.what();
  }
  b.pending.clear();  // no handles kept past the call
  kept[depth - 1] = std::move(mine);
  // The root is set as soon as it is created, so a failure deep in the tree still removes
  // everything built so far. Outside a frame the destroyed objects are flushed at once.
  if (!failure.empty()) {
    log::error(failure);
    if (root) w->destroy(root);
    w->endCreationBatch();
    if (!w->inFrame()) w->flushDestroyed();
    return nullptr;
  }
  w->endCreationBatch();
  return root;
}

// Looks the template up in the asset store of the parent's world, or of the current world, and
// returns null when either the store or the template is not there.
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

// Copies name, tag, layer, local transform, own active flag and, recursively, the children.
// Components are not copied. The copy is made in the original's world, and its local values are
// kept as they are, so under another parent it may stand elsewhere in the world.
GameObject* cloneObject(const GameObject& original, GameObject* parent) {
  World& w = original.world();
  // Reserves room for the children but for no components, as none will be added here.
  GameObject& copy = w.createObjectNamed(original.name(), parent, {original.children().size(), 0});
  copy.setTag(original.tag());
  copy.setLayer(original.layer());
  copy.transform().setLocalPosition(original.transform().localPosition());
  copy.transform().setLocalRotation(original.transform().localRotation());
  copy.transform().setLocalScale(original.transform().localScale());
  // Takes the object's own flag, not the state it gets from its parents, so the copy does not
  // inherit an inactive parent of the original.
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

const std::string& TemplateFields::where() const {
  // The text is worked out on first use and then kept. Clearing the function also means the
  // context is not touched again after that.
  if (whereFn_) {
    where_ = whereFn_(whereContext_);
    whereFn_ = nullptr;
  }
  return where_;
}

void TemplateFields::fail(std::string_view field, std::string_view problem) const {
  throw AssetError(where() + " field '" + std::string(field) + "': " + std::string(problem));
}

// Pattern of all the read overloads: an absent field returns false and leaves out as it was, so a
// component keeps its default; a present field of the wrong kind throws.
bool TemplateFields::read(std::string_view name, int& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!intOf(*j, out)) fail(name, "must be an integer within int range");
  return true;
}
bool TemplateFields::read(std::string_view name, float& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!floatOf(*j, out)) fail(name, "must be a number within float range");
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
  float v[2];
  if (!floatsOf(*j, v, 2)) fail(name, "must be [x, y]");
  out = {v[0], v[1]};
  return true;
}
bool TemplateFields::read(std::string_view name, Vec3& out) const {
  const json* j = find(name);
  if (!j) return false;
  float v[3];
  if (!floatsOf(*j, v, 3)) fail(name, "must be [x, y, z]");
  out = {v[0], v[1], v[2]};
  return true;
}
bool TemplateFields::read(std::string_view name, Color& out) const {
  const json* j = find(name);
  if (!j) return false;
  // Alpha starts at 1 for the three-number form: [1, 0, 0] gives (1, 0, 0, 1).
  float v[4] = {0, 0, 0, 1.0f};
  // Any size other than 4 is checked against 3, so arrays of 2 or 5 numbers fail in floatsOf.
  if (!j->is_array() || !floatsOf(*j, v, j->size() == 4 ? 4 : 3)) fail(name, "must be [r, g, b] or [r, g, b, a]");
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

namespace {
// Shared by the list overloads; ok converts one element and reports whether it fits. Elements are
// gathered in a local vector first, so a bad one throws before out is changed. An empty array is
// valid and empties out.
template <class T, class Check>
bool readList(const TemplateFields& f, const json* j, std::string_view name, std::vector<T>& out, Check ok,
              const char* kind) {
  if (!j) return false;
  if (!j->is_array()) f.fail(name, std::string("must be an array of ") + kind);
  std::vector<T> v;
  for (auto& e : *j) {
    T value{};
    if (!ok(e, value)) f.fail(name, std::string("must be an array of ") + kind);
    v.push_back(std::move(value));
  }
  out = std::move(v);
  return true;
}
}  // namespace

bool TemplateFields::read(std::string_view name, std::vector<int>& out) const {
  return readList<int>(*this, find(name), name, out, [](const json& e, int& v) { return intOf(e, v); }, "integers");
}
bool TemplateFields::read(std::string_view name, std::vector<float>& out) const {
  return readList<float>(*this, find(name), name, out, [](const json& e, float& v) { return floatOf(e, v); }, "numbers");
}
bool TemplateFields::read(std::string_view name, std::vector<std::string>& out) const {
  return readList<std::string>(
      *this, find(name), name, out,
      [](const json& e, std::string& v) {
        if (!e.is_string()) return false;
        v = e.get<std::string>();
        return true;
      },
      "strings");
}
bool TemplateFields::read(std::string_view name, std::vector<Vec3>& out) const {
  const json* j = find(name);
  if (!j) return false;
  if (!j->is_array()) fail(name, "must be an array of [x, y, z]");
  std::vector<Vec3> v;
  // readVec3 throws by itself on a bad element, so there is no result to test, and out is replaced
  // after every element has passed.
  for (auto& e : *j) v.push_back(readVec3(e, where() + " field '" + std::string(name) + "'", "element"));
  out = std::move(v);
  return true;
}

// Turns { "ref": "path" } into an object, searched from the root of the instantiated tree and not
// from the component's own object. JSON null is a deliberate "none" and gives null; a path that
// finds nothing is an error.
GameObject* TemplateFields::resolve(const json& ref, std::string_view field) const {
  if (ref.is_null()) return nullptr;
  if (!ref.is_object() || !ref.contains("ref") || !ref["ref"].is_string()) fail(field, "must be { \"ref\": \"path\" }");
  std::string path = ref["ref"].get<std::string>();
  // An empty path or "." names the root itself.
  if (path.empty() || path == ".") return &root_;
  GameObject* o = root_.find(path);
  if (!o) fail(field, "names no object at '" + path + "'");
  return o;
}

// Null stands for both an absent field and a null ref; use has to tell them apart.
GameObject* TemplateFields::object(std::string_view name) const {
  const json* j = find(name);
  return j ? resolve(*j, name) : nullptr;
}

// Null refs keep their place as null pointers, so positions match the JSON array and callers must
// check each element.
std::vector<GameObject*> TemplateFields::objects(std::string_view name) const {
  std::vector<GameObject*> out;
  const json* j = find(name);
  if (!j) return out;
  if (!j->is_array()) fail(name, "must be an array of refs");
  for (auto& e : *j) out.push_back(resolve(e, name));
  return out;
}

// Makes the file-local readVec3 available to other code; messages call the value "value" because
// there is no field name.
Vec3 vec3FromJson(const nlohmann::json& j, const std::string& where) { return readVec3(j, where, "value"); }

}  // namespace engine
