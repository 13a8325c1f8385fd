/*
 * Turns one JSON table into drawing styles and decides which style a sprite, a scene object or a
 * Look component gets. The table is loaded on first use: parse builds a complete LookTable,
 * palette first, and ensureLoaded swaps it in or, on an error, leaves the table empty so that
 * lookups fall to styles made from a hash of the name. A Look lays its own overrides over a scene
 * style through the same applyStyle that reads the table, so both obey the same checks. The result
 * is cached until a setter marks it stale.
 */
#include "engine/render/look.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>

#include "engine/animator.h"
#include "engine/assets.h"
#include "engine/collider.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/render/front_end.h"
#include "engine/skeleton.h"
#include "engine/template.h"
#include "engine/world.h"

namespace engine {

ENGINE_COMPONENT(Look);

namespace render {

namespace {

using json = nlohmann::json;
using Palette = std::map<std::string, Color, std::less<>>;

// Being noreturn, it can end a branch of a function that returns a value, as parseColor and get
// do. `where` leads the message, so callers build it as source, section and key.
[[noreturn]] void bad(const std::string& where, const std::string& problem) {
  throw AssetError(where + ": " + problem);
}

// A leading '#' decides between hex digits and a palette name, so a palette entry whose name
// starts with '#' could not be reached. For example "#ff8000" scans as 255, 128, 0 with alpha left
// at 255 and gives about {1, 0.5, 0, 1}.
Color parseColor(const json& j, const Palette& palette, const std::string& where) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') {
      unsigned r, g, b, a = 255;
      if ((s.size() == 7 && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) ||
          (s.size() == 9 && std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4))
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
      bad(where, "colour '" + s + "' must be #rrggbb or #rrggbbaa");
    }
    auto it = palette.find(s);
    if (it == palette.end()) bad(where, "colour '" + s + "' is not in the palette");
    return it->second;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Starts at 1 so that an array of three components gets full alpha.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) bad(where, "colour components must be numbers");
      c[i] = j[i].get<float>();
      // Negating the whole test also rejects NaN, for which both comparisons are false.
      if (!(c[i] >= 0 && c[i] <= 1)) bad(where, "colour components must lie in 0..1");
    }
    return {c[0], c[1], c[2], c[3]};
  }
  bad(where, "a colour is a palette name, \"#rrggbb\" or [r, g, b(, a)]");
}

Vec2 parseVec2(const json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) bad(where, "must be [x, y]");
  return {j[0].get<float>(), j[1].get<float>()};
}

// Turns the JSON library's type error into an AssetError that names the field, so callers need to
// catch only one kind of error for a bad entry.
template <class T>
T get(const json& j, const std::string& where, const char* kind) {
  try {
    return j.get<T>();
  } catch (const json::exception&) {
    bad(where, std::string("must be ") + kind);
  }
}

// Applies the fields present in `j` to `s`.
void applyStyle(const json& j, const Palette& palette, const std::string& where, LookStyle& s) {
  // Fields absent from `j` keep what `s` already holds. That is how the defaults set by the
  // caller, or the table's look under a Look's overrides, show through.
  if (!j.is_object()) bad(where, "a look is an object");
  for (const auto& [key, v] : j.items()) {
    std::string at = where + "." + key;
    if (key == "shape") {
      s.shape = LookTable::parseShape(get<std::string>(v, at, "a shape name"), at);
    } else if (key == "size") {
      s.size = parseVec2(v, at);
      if (!(s.size.x > 0 && s.size.y > 0)) bad(at, "must be positive");
    } else if (key == "pivot") {
      s.pivot = parseVec2(v, at);
    } else if (key == "offset") {
      if (!v.is_array() || v.size() < 2 || v.size() > 3) bad(at, "must be [x, y] or [x, y, z]");
      // All elements are checked before the first is read, so the conversions below cannot meet a
      // string or a null.
      for (auto& c : v)
        if (!c.is_number()) bad(at, "must be numbers");
      s.offset = {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
    } else if (key == "fill") {
      s.fill = parseColor(v, palette, at);
    } else if (key == "outline") {
      s.outline = parseColor(v, palette, at);
    } else if (key == "label") {
      s.label = get<std::string>(v, at, "a text");
    } else if (key == "emoji") {
      s.emoji = get<std::string>(v, at, "a text");
      if (!LookTable::isOneEmoji(s.emoji)) bad(at, "must be one emoji");
    } else if (key == "labelColor") {
      s.labelColor = parseColor(v, palette, at);
    } else if (key == "labelSize") {
      s.labelSize = get<float>(v, at, "a number");
      if (!(s.labelSize > 0)) bad(at, "must be positive");
    } else if (key == "layer") {
      s.layer = get<int>(v, at, "a whole number");
    } else if (key == "showState") {
      s.showState = get<bool>(v, at, "true or false");
    } else if (key == "stateTints") {
      if (!v.is_object()) bad(at, "must map animator Index values to colours");
      // The list is replaced as a whole: tints in an override do not mix with those of the look
      // underneath.
      s.stateTints.clear();
      for (const auto& [index, colour] : v.items()) {
        char* end = nullptr;
        long n = std::strtol(index.c_str(), &end, 10);
        // An empty key needs its own test because strtol would stop at the terminator there, just
        // as it does after a full number. "12" and "-1" pass, "3x" stops at the 'x' and is
        // refused.
        if (index.empty() || *end) bad(at, "'" + index + "' is not a whole number");
        s.stateTints.push_back({static_cast<int>(n), parseColor(colour, palette, at + "." + index)});
      }
    } else {
      // An unknown key is an error rather than ignored, so a misspelt field does not silently
      // leave the default in place.
      bad(at, "unknown field");
    }
  }
}

Palette paletteOf(const json& table, const std::string& source) {
  Palette p;
  if (!table.contains("palette")) return p;
  const json& j = table["palette"];
  if (!j.is_object()) bad(source + ": palette", "must map names to colours");
  // Entries are parsed against an empty palette, so a palette colour must be hex or an array and
  // cannot refer to another entry by name.
  for (const auto& [name, c] : j.items()) p[name] = parseColor(c, {}, source + ": palette." + name);
  return p;
}

// Returns a reference into `table`, or to a shared empty object when the section is absent, so
// callers can loop without a test. The reference lives no longer than `table` does.
const json& section(const json& table, const char* name, const std::string& source) {
  static const json empty = json::object();
  if (!table.contains(name)) return empty;
  const json& j = table[name];
  if (!j.is_object()) bad(source + ": " + name, "must be an object");
  return j;
}

// "Icons/coin" gives "coin"; a name without a slash comes back whole.
std::string lastPart(std::string_view name) {
  size_t slash = name.find_last_of('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

}  // namespace

// The match is exact and case-sensitive. A new Shape needs a row here and a mention in the error
// text below.
Shape LookTable::parseShape(std::string_view n, const std::string& where) {
  static const std::pair<std::string_view, Shape> shapes[] = {
      {"box", Shape::Box},           {"roundedBox", Shape::RoundedBox}, {"circle", Shape::Circle},
      {"person", Shape::Person},     {"coin", Shape::Coin},             {"trainCar", Shape::TrainCar},
      {"tree", Shape::Tree},         {"plank", Shape::Plank},           {"icon", Shape::Icon}};
  for (auto& [name, s] : shapes)
    if (name == n) return s;
  bad(where, "unknown shape '" + std::string(n) +
                 "' (box, roundedBox, circle, person, coin, trainCar, tree, plank, icon)");
}

Color LookTable::colorFor(std::string_view name) {
  // FNV-1a, then a hue on the colour wheel at a fixed, readable saturation and lightness.
  uint32_t h = 2166136261u;
  // The unsigned product wraps modulo 2^32, which the hash relies on, and reading bytes as
  // unsigned char gives the same hash whether plain char is signed or not.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  float hue = static_cast<float>(h % 360);
  float s = 0.55f, l = 0.55f;
  // This is the usual HSL to RGB conversion. With s and l at 0.55, c is 0.495 and m is 0.3025, so
  // each channel ends between 0.3025 and 0.7975. A hue of 90 gives x = 0.2475 in sector 1, hence
  // about {0.55, 0.80, 0.30}.
  float c = (1 - std::fabs(2 * l - 1)) * s;
  float x = c * (1 - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1));
  float m = l - c / 2;
  float r = 0, g = 0, b = 0;
  int sector = static_cast<int>(hue / 60) % 6;
  switch (sector) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  return {r + m, g + m, b + m, 1};
}

// Everything is built in a local table, so a throw leaves the caller with nothing half filled. The
// order matters: the palette comes before the sections whose colours name it, and "scene" before
// "names" and "components", whose rules are checked against it.
LookTable LookTable::parse(const json& table, const std::string& source) {
  if (!table.is_object()) bad(source, "the look table must be an object");
  // "comment" is let through and then not read; any other unlisted section stops the load.
  for (const auto& [key, v] : table.items())
    if (key != "palette" && key != "sprites" && key != "scene" && key != "names" && key != "components" &&
        key != "cameras" && key != "comment")
      bad(source + ": " + key, "unknown section");
  LookTable t;
  Palette palette = paletteOf(table, source);
  for (const auto& [name, j] : section(table, "sprites", source).items()) {
    LookStyle s;
    s.name = name;
    // Sprites start from a rounded box and a larger label than LookStyle's own defaults, which
    // scene looks keep. The table's fields are applied afterwards and win.
    s.shape = Shape::RoundedBox;
    s.labelSize = 0.45f;
    applyStyle(j, palette, source + ": sprites." + name, s);
    t.sprites_[name] = std::move(s);
  }
  for (const auto& [name, j] : section(table, "scene", source).items()) {
    LookStyle s;
    s.name = name;
    applyStyle(j, palette, source + ": scene." + name, s);
    t.scene_[name] = std::move(s);
  }
  // Resolves a rule's target while the table is read, so a name or component rule cannot point at
  // a look that is not there and later lookups of it find one.
  auto rule = [&](const char* sec, const std::string& key, const json& v) -> std::string {
    std::string at = source + ": " + sec + "." + key;
    std::string look = get<std::string>(v, at, "the name of a scene look");
    if (!t.scene_.count(look)) bad(at, "no scene look named '" + look + "'");
    return look;
  };
  for (const auto& [name, v] : section(table, "names", source).items()) {
    std::string look = rule("names", name, v);
    // "Coin*" is stored as the prefix "Coin". A lone "*" becomes the empty prefix, which matches
    // every object name.
    if (!name.empty() && name.back() == '*')
      t.prefixes_.push_back({name.substr(0, name.size() - 1), look});
    else
      t.names_[name] = look;
  }
  for (const auto& [type, v] : section(table, "components", source).items()) {
    std::string look = rule("components", type, v);
    t.componentRules_[type] = look;
  }
  for (const auto& [name, v] : section(table, "cameras", source).items()) {
    std::string at = source + ": cameras." + name;
    // The short form is a bare colour. In the long form either key may be left out: a camera with
    // only "hide" gets no entry in cameras_, so cameraBackground returns null for it.
    if (!v.is_object()) {
      t.cameras_[name] = parseColor(v, palette, at);
      continue;
    }
    for (const auto& [key, field] : v.items()) {
      if (key == "background") {
        t.cameras_[name] = parseColor(field, palette, at + ".background");
      } else if (key == "hide") {
        if (!field.is_array()) bad(at + ".hide", "must be a list of root object names");
        for (const auto& n : field) t.hidden_[name].push_back(get<std::string>(n, at + ".hide", "a name"));
      } else {
        bad(at + "." + key, "unknown field (background, hide)");
      }
    }
  }
  t.palette_ = std::move(palette);
  // Marks the result as loaded, so ensureLoaded leaves a table made directly with parse alone.
  t.loaded_ = true;
  return t;
}

void LookTable::ensureLoaded() {
  if (loaded_) return;
  // Set before the attempt, so a table that fails to load is neither read nor logged again at the
  // next lookup.
  loaded_ = true;
  Assets* assets = world_ ? world_->assets() : nullptr;
  if (!assets) return;
  try {
    // The parsed table has no world, so the assignment would clear world_. It is kept aside and
    // put back, as the font lookup below needs it. When parse throws, the assignment does not
    // happen and the table stays as it was.
    World* w = world_;
    *this = parse(*assets->jsonOrThrow(kPath), std::string(kPath));
    world_ = w;
  } catch (const std::exception& e) {
    log::error(std::string("looks: ") + e.what() + "; everything is drawn with the fallback looks");
  }
  std::filesystem::path font = emojiFont(*world_);
  std::error_code ec;
  // Worked out after the assignment, which resets emojiOn_ to false. A setEmojiOn made before the
  // load is overwritten here, so call it afterwards.
  emojiOn_ = std::filesystem::is_regular_file(font, ec);
  // Shared by all tables in the process. The exchange returns the old value, so just the first
  // table to find the font missing gives the warning, even across threads.
  static std::atomic<bool> told{false};
  if (!emojiOn_ && !told.exchange(true))
    log::warning(fmt::format("looks: the emoji font {} is missing: install the package fonts-noto-color-emoji "
                             "(scripts/setup does), or point STATION_EMOJI_FONT at a colour emoji font; icons are "
                             "drawn as shapes",
                             font.string()));
}

bool LookTable::isOneEmoji(std::string_view s) {
  // One emoji: a few code points at most (a base, a variation selector, skin tone or joined parts),
  // every one above the ASCII range, in well-formed UTF-8.
  if (s.empty() || s.size() > 32) return false;
  int points = 0;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the length of the sequence. ASCII, stray continuation bytes and the
    // overlong leads 0xC0 and 0xC1 give 0 and are refused; the next test also refuses a sequence
    // cut off by the end of the text.
    int n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (int k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
    ++points;
  }
  // Room for joined emoji: a family of four is four 4-byte people and three 3-byte joiners, which
  // makes 7 points in 25 bytes and passes both limits.
  return points <= 8;
}

// Asks the table as it stands: unlike sprite, it does not load first, and made-up placeholders do
// not count.
bool LookTable::hasSprite(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

// Storing the placeholder in madeUp_ is what keeps the warning to once per name. The returned
// reference stays good as more names are added, since map nodes do not move.
const LookStyle& LookTable::sprite(std::string_view name) {
  ensureLoaded();
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  auto it = madeUp_.find(name);
  if (it == madeUp_.end()) {
    log::warning(fmt::format("looks: sprite '{}' has no look in {}; drawn as a labelled placeholder", name, kPath));
    auto s = std::make_unique<LookStyle>();
    s->name = std::string(name);
    s->shape = Shape::RoundedBox;
    s->fill = colorFor(name);
    s->outline = {0, 0, 0, 0.6f};
    s->label = lastPart(name);
    s->labelSize = 0.3f;
    it = madeUp_.emplace(std::string(name), std::move(s)).first;
  }
  return *it->second;
}

// Does not load the table, so callers run ensureLoaded first, as ruleFor and Look::resolve do.
const LookStyle* LookTable::scene(std::string_view name) const {
  auto it = scene_.find(name);
  return it == scene_.end() ? nullptr : &it->second;
}

const Color* LookTable::cameraBackground(std::string_view cameraName) const {
  auto it = cameras_.find(cameraName);
  return it == cameras_.end() ? nullptr : &it->second;
}

bool LookTable::cameraHides(std::string_view cameraName, std::string_view rootName) const {
  auto it = hidden_.find(cameraName);
  return it != hidden_.end() && std::find(it->second.begin(), it->second.end(), rootName) != it->second.end();
}

// The first match wins, in the order exact name, prefixes as stored, components as the object
// holds them, and last the fallback box. Null means that nothing asks for the object to be drawn.
const LookStyle* LookTable::ruleFor(const GameObject& o) {
  ensureLoaded();
  if (auto it = names_.find(o.name()); it != names_.end()) return scene(it->second);
  for (const auto& [prefix, look] : prefixes_)
    if (o.name().compare(0, prefix.size(), prefix) == 0) return scene(look);
  bool animated = false;
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    // Component is polymorphic, so typeid gives the object's actual class rather than the base.
    std::type_index type(typeid(*c));
    auto it = byType_.find(type);
    // A type without a rule is cached too, as null, so the registry and the rules are consulted
    // once per type. The cached pointers lead into scene_, whose nodes stay put once the table is
    // loaded.
    if (it == byType_.end()) {
      const LookStyle* s = nullptr;
      auto rule = componentRules_.find(ComponentRegistry::nameOf(type));
      if (rule != componentRules_.end()) s = scene(rule->second);
      it = byType_.emplace(type, s).first;
    }
    if (it->second) return it->second;
    // Only noted, not returned at once, because a later component may still have a rule and that
    // goes before the fallback.
    if (componentAs<Animator>(c.get()) || componentAs<SkeletonAnimation>(c.get()) ||
        componentAs<Collider>(c.get()))
      animated = true;
  }
  if (!animated) return nullptr;
  // Keyed by object name, so objects that share a name share one style, and it is built once
  // rather than for each frame.
  auto it = fallbacks_.find(o.name());
  if (it == fallbacks_.end()) {
    auto s = std::make_unique<LookStyle>();
    s->name = o.name();
    s->shape = Shape::RoundedBox;
    s->size = {0.6f, 0.6f};
    s->fill = colorFor(o.name());
    s->outline = {0, 0, 0, 0.7f};
    s->label = o.name();
    s->labelSize = 0.22f;
    s->layer = 4;
    it = fallbacks_.emplace(o.name(), std::move(s)).first;
  }
  return it->second.get();
}

}  // namespace render

// Resolves lazily, so several setter calls in a row cost one resolve. The reference is to the
// cached style, which the next resolve rewrites in place.
const render::LookStyle& Look::style() const {
  if (!resolved_) resolve();
  return style_;
}

void Look::resolve() const {
  // Set first, so a missing look or a bad override is logged once per change and not at every
  // draw.
  resolved_ = true;
  render::LookTable& table = world().service<render::LookTable>();
  table.ensureLoaded();
  // Starts from the defaults again; otherwise fields from an earlier look or override would
  // linger.
  style_ = {};
  style_.name = lookName_;
  if (!lookName_.empty()) {
    if (const render::LookStyle* s = table.scene(lookName_))
      style_ = *s;
    else
      log::warning(fmt::format("look '{}' on {} is not in {}", lookName_, gameObject().path(), render::LookTable::kPath));
  }
  // No name, or one the table lacks: the colour comes from the object's name. The name is also its
  // label, but only without overrides, so a Look given just a fill stays unlabelled.
  if (lookName_.empty() || !table.scene(lookName_)) {
    style_.fill = render::LookTable::colorFor(gameObject().name());
    style_.shape = render::Shape::RoundedBox;
    style_.size = {0.6f, 0.6f};
    if (overrides_.empty()) style_.label = gameObject().name();
  }
  // applyStyle accepts only an object, so null, meaning that nothing was overridden, must not
  // reach it.
  if (overrides_.is_null()) return;
  try {
    render::applyStyle(overrides_, table.palette(), gameObject().path() + ": Look", style_);
  } catch (const std::exception& e) {
    log::error(e.what());
  }
}

// The overrides stay and are laid over the new look.
void Look::setLook(std::string name) {
  lookName_ = std::move(name);
  resolved_ = false;
}

void Look::setLabel(std::string label) {
  // Indexing turns a null overrides_ into an object and adds a null "label" when there is none,
  // which then takes the last branch.
  nlohmann::json& held = overrides_["label"];
  if (held.is_string()) {
    // The same label changes nothing; another is copied into the string already held.
    auto& text = held.get_ref<std::string&>();
    if (text == label) return;
    text.assign(label);
  } else {
    held = std::move(label);
  }
  resolved_ = false;
}

void Look::setFill(Color c) {
  // Stored as the [r, g, b, a] array a template would hold. The 0..1 range is checked at the next
  // resolve, not here.
  overrides_["fill"] = {c.r, c.g, c.b, c.a};
  resolved_ = false;
}

void Look::setSize(Vec2 s) {
  overrides_["size"] = {s.x, s.y};
  resolved_ = false;
}

void Look::readFields(const TemplateFields& f) {
  f.read("look", lookName_);
  // "type", "look" and "enabled" belong to the component. Everything else is taken for a style
  // field, and the probe below catches names that applyStyle does not know.
  for (const auto& [key, v] : f.raw().items())
    if (key != "type" && key != "look" && key != "enabled") overrides_[key] = v;
  if (overrides_.is_null()) return;  // the look as the table has it
  // Checked now, so a bad field names the template; the palette may not be loaded yet, so colour
  // names are checked when the look is first drawn.
  try {
    render::LookStyle probe;
    nlohmann::json plain = overrides_;
    // These are the fields that hold colours. They are removed from a copy only, so overrides_
    // keeps them and an error in one is logged by resolve instead.
    for (const char* k : {"fill", "outline", "labelColor", "stateTints"}) plain.erase(k);
    render::applyStyle(plain, {}, f.where(), probe);
  } catch (const AssetError& e) {
    f.fail("look", e.what());
  }
  resolved_ = false;
}

}  // namespace engine
