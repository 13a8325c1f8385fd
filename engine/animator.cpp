/*
 * Parses animation controllers from JSON and runs them for Animator components. parse turns state
 * and parameter names into indices, and setController copies the declared parameters into values_
 * in the same order, so a condition's index fits both lists. Setters and play bring the animator
 * back into the frame; lateUpdate then advances the state's time, tests the transitions and passes
 * the first that holds to enterState, which calls the handlers. When no exit time is pending,
 * sleepIfStill takes the animator out of the frame, and stateSeconds works its time out from the
 * world clock until wake folds it into time_.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets.h"
#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/world.h"

namespace engine {

namespace {

// Tolerance for exit times in normalized time: summed frame steps can land just short, so
// 0.9999995 still counts as having reached 1.0.
constexpr double kSlack = 1e-6;

std::string_view paramTypeName(AnimatorParamType t) {
  switch (t) {
    case AnimatorParamType::Int: return "int";
    case AnimatorParamType::Float: return "float";
    case AnimatorParamType::Bool: return "bool";
    case AnimatorParamType::Trigger: return "trigger";
  }
  return "?";
}

// Searches the names paramTypeName gives, so the spelling accepted in assets and the one shown in
// messages cannot drift apart. On failure out is left untouched.
bool parseType(const std::string& s, AnimatorParamType& out) {
  for (auto t : {AnimatorParamType::Int, AnimatorParamType::Float, AnimatorParamType::Bool,
                 AnimatorParamType::Trigger})
    if (s == paramTypeName(t)) {
      out = t;
      return true;
    }
  return false;
}

// TriggerSet has no spelling here, so no "op" text can select it; parse assigns it from the
// parameter's type instead.
bool parseOp(const std::string& s, AnimatorController::Op& out) {
  using Op = AnimatorController::Op;
  static const std::pair<const char*, Op> ops[] = {{"==", Op::Equal},        {"!=", Op::NotEqual},
                                                    {">", Op::Greater},        {"<", Op::Less},
                                                    {">=", Op::GreaterOrEqual}, {"<=", Op::LessOrEqual}};
  for (auto& [text, op] : ops)
    if (s == text) {
      out = op;
      return true;
    }
  return false;
}

// Reads a number that must be finite and not negative; zero passes only with allowZero. where
// opens the error text and should already name the file and the entry.
float positiveNumber(const nlohmann::json& j, const std::string& where, bool allowZero) {
  if (!j.is_number()) throw AssetError(where + " must be a number");
  double v = j.get<double>();
  if (!std::isfinite(v) || v < 0 || (!allowZero && v == 0))
    throw AssetError(where + (allowZero ? " may not be negative" : " must be more than 0"));
  return static_cast<float>(v);
}

// Parsed controllers, shared by every animator of a world.
class ControllerCache {
 public:
  explicit ControllerCache(World& world) : world_(world) {}
  // Returns null for a controller that failed to load, on the first request and on later ones.
  // Keys are normalized paths, so spellings that normalize alike share one parsed controller.
  std::shared_ptr<const AnimatorController> get(std::string_view path) {
    const std::string key = Assets::normalize(path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    Assets* assets = world_.assets();
    // A world without assets of its own gets a private Assets, made on first need and kept for
    // later loads.
    if (!assets) {
      if (!own_) own_ = std::make_unique<Assets>();
      assets = own_.get();
    }
    std::shared_ptr<const AnimatorController> made;
    try {
      made = AnimatorController::loadOrThrow(*assets, key);
    } catch (const AssetError& e) {
      log::error(std::string("animator: ") + e.what());
    }
    // Failures are stored as null too, so later animators asking for the same path neither reload
    // it nor log again.
    cache_.emplace(key, made);  // a broken asset is reported once
    return made;
  }

 private:
  World& world_;
  std::unique_ptr<Assets> own_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache_;
};

}  // namespace

int AnimatorController::findState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Sections are read in dependency order: parameters and states first, because the default state
// and the transitions are resolved to indices into them. Any AssetError leaves the half-built
// controller behind, so callers get a complete one or none.
std::shared_ptr<const AnimatorController> AnimatorController::parse(const nlohmann::json& asset,
                                                                    std::string_view source) {
  const std::string file(source);
  if (!asset.is_object()) throw AssetError(file + ": a controller must be an object");
  auto c = std::make_shared<AnimatorController>();
  c->source = file;

  if (asset.contains("parameters")) {
    const auto& params = asset["parameters"];
    if (!params.is_object()) throw AssetError(file + ": \"parameters\" must be an object of name: type");
    // The JSON library iterates objects sorted by key, so parameter and state indices follow the
    // names, not the order in the asset. Transitions are an array and keep their listed order,
    // which decides their priority.
    for (const auto& [name, spec] : params.items()) {
      const std::string where = file + ": parameter \"" + name + "\"";
      Parameter p{name, AnimatorParamType::Int, 0};
      // Both forms are accepted: "Index": "int" and "Speed": { "type": "float", "default": 1 }.
      // typeField points at whichever value holds the type name.
      const nlohmann::json* typeField = &spec;
      if (spec.is_object()) {
        if (!spec.contains("type")) throw AssetError(where + ": has no \"type\"");
        typeField = &spec["type"];
      }
      if (!typeField->is_string() || !parseType(typeField->get<std::string>(), p.type))
        throw AssetError(where + ": the type must be \"int\", \"float\", \"bool\" or \"trigger\"");
      if (spec.is_object() && spec.contains("default")) {
        const auto& d = spec["default"];
        // A trigger matches none of these cases, so giving it a default is an error; triggers
        // start unset.
        const bool ok = (p.type == AnimatorParamType::Bool && d.is_boolean()) ||
                        (p.type == AnimatorParamType::Int && d.is_number_integer()) ||
                        (p.type == AnimatorParamType::Float && d.is_number());
        if (!ok) throw AssetError(where + ": the default does not fit the type " + std::string(paramTypeName(p.type)));
        p.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1 : 0) : d.get<double>();
      }
      c->parameters.push_back(std::move(p));
    }
  }

  if (!asset.contains("states") || !asset["states"].is_object() || asset["states"].empty())
    throw AssetError(file + ": \"states\" must be an object with at least one state");
  for (const auto& [name, spec] : asset["states"].items()) {
    const std::string where = file + ": state \"" + name + "\"";
    if (!spec.is_object()) throw AssetError(where + " must be an object");
    State s{name, 1, 1};
    // Zero is refused for the length because normalizedTime divides by it. A speed of zero is
    // allowed and makes the state's time stand still.
    if (spec.contains("length")) s.length = positiveNumber(spec["length"], where + ": \"length\"", false);
    if (spec.contains("speed")) s.speed = positiveNumber(spec["speed"], where + ": \"speed\"", true);
    c->states.push_back(std::move(s));
  }

  if (!asset.contains("defaultState") || !asset["defaultState"].is_string())
    throw AssetError(file + ": \"defaultState\" must name a state");
  c->defaultState = c->findState(asset["defaultState"].get<std::string>());
  if (c->defaultState < 0)
    throw AssetError(file + ": \"defaultState\" names no state (" + asset["defaultState"].get<std::string>() + ")");

  if (asset.contains("transitions")) {
    const auto& list = asset["transitions"];
    if (!list.is_array()) throw AssetError(file + ": \"transitions\" must be an array");
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& spec = list[i];
      std::string where = file + ": transition " + std::to_string(i);
      if (!spec.is_object()) throw AssetError(where + " must be an object");
      Transition t;
      const std::string from = spec.value("from", std::string());
      const std::string to = spec.value("to", std::string());
      where += " (" + from + " -> " + to + ")";
      // The word "any" is taken before the state lookup, so a state with that name cannot be
      // addressed as a source. from then keeps its initial -1.
      if (from != "any") {
        t.from = c->findState(from);
        if (t.from < 0) throw AssetError(where + ": \"from\" names no state (use \"any\" for every state)");
      }
      t.to = c->findState(to);
      if (t.to < 0) throw AssetError(where + ": \"to\" names no state");
      if (spec.contains("exitTime")) {
        if (t.from < 0) throw AssetError(where + ": a transition from any state cannot have an exit time");
        t.hasExitTime = true;
        t.exitTime = positiveNumber(spec["exitTime"], where + ": \"exitTime\"", true);
      }
      if (spec.contains("when")) {
        const auto& when = spec["when"];
        if (!when.is_array()) throw AssetError(where + ": \"when\" must be an array of conditions");
        for (size_t k = 0; k < when.size(); ++k) {
          const auto& cs = when[k];
          const std::string cw = where + ", condition " + std::to_string(k);
          if (!cs.is_object() || !cs.contains("param") || !cs["param"].is_string())
            throw AssetError(cw + ": needs a \"param\"");
          Condition cond;
          const std::string pname = cs["param"].get<std::string>();
          // The index is kept instead of the name; holds uses it directly on the animator's
          // values_, without a bounds check.
          cond.parameter = c->findParameter(pname);
          if (cond.parameter < 0) throw AssetError(cw + ": parameter \"" + pname + "\" is not declared");
          const AnimatorParamType type = c->parameters[cond.parameter].type;
          if (type == AnimatorParamType::Trigger) {
            if (cs.contains("op") || cs.contains("value"))
              throw AssetError(cw + ": a trigger condition takes no \"op\" or \"value\"");
            cond.op = Op::TriggerSet;
          } else {
            // A bool condition may leave out "op" and gets "==". For int and float the fallback is
            // an empty string, which parseOp rejects, so they must state one.
            const std::string op = cs.value("op", std::string(type == AnimatorParamType::Bool ? "==" : ""));
            if (!parseOp(op, cond.op)) throw AssetError(cw + ": \"op\" must be ==, !=, >, <, >= or <=");
            if (type == AnimatorParamType::Bool && cond.op != Op::Equal && cond.op != Op::NotEqual)
              throw AssetError(cw + ": a bool compares only with == or !=");
            if (!cs.contains("value")) throw AssetError(cw + ": needs a \"value\"");
            const auto& v = cs["value"];
            const bool ok = (type == AnimatorParamType::Bool && v.is_boolean()) ||
                            (type == AnimatorParamType::Int && v.is_number_integer()) ||
                            (type == AnimatorParamType::Float && v.is_number());
            if (!ok) throw AssetError(cw + ": the value does not fit the " + std::string(paramTypeName(type)) + " \"" + pname + "\"");
            // Bools become 1 or 0, the same encoding setBool writes, so holds can compare all
            // types as doubles.
            cond.value = v.is_boolean() ? (v.get<bool>() ? 1 : 0) : v.get<double>();
          }
          t.conditions.push_back(cond);
        }
      }
      // Without either it would fire every frame.
      if (t.conditions.empty() && !t.hasExitTime) throw AssetError(where + ": needs a condition or an exit time");
      c->transitions.push_back(std::move(t));
    }
  }
  return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::loadOrThrow(Assets& assets, std::string_view path) {
  auto json = assets.jsonOrThrow(path);
  // The located file is used just to name the source in error messages; without one the asset path
  // stands in.
  auto file = assets.locate(path);
  return parse(*json, file ? file->string() : std::string(path));
}

// --- Animator ---

bool Animator::setController(std::string_view path) {
  // A failed load returns before anything is touched, so an earlier controller, its state and its
  // values stay in place.
  auto c = world().service<ControllerCache>().get(path);
  if (!c) return false;
  setController(std::move(c));
  return true;
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  // Must come before the swap: wake works out the slept time through the old controller and
  // current_, and that index may not exist in the new one.
  wake();
  controller_ = std::move(controller);
  // Values set earlier are dropped and replaced by the new controller's defaults. Pushing them in
  // declaration order is what makes Condition::parameter valid as an index into values_.
  values_.clear();
  current_ = -1;
  time_ = 0;
  if (!controller_) return;
  for (const auto& p : controller_->parameters) values_.push_back({p.name, p.type, p.defaultValue});
  // Before awake the entry is put off, so handlers added in the meantime still hear about the
  // default state.
  if (ready_) enterState(controller_->defaultState, 0);
}

Animator::Value* Animator::find(std::string_view name) {
  for (auto& v : values_)
    if (v.name == name) return &v;
  return nullptr;
}

const Animator::Value* Animator::find(std::string_view name) const {
  return const_cast<Animator*>(this)->find(name);
}

// Finds the value a setter may write, or returns null when the write is to be ignored. Without a
// controller an unknown name is declared with the setter's type, and a later setter of another
// type is then refused. With a controller nothing is appended, which keeps the condition indices
// valid. The pointer holds only until values_ next changes size.
Animator::Value* Animator::writable(std::string_view name, AnimatorParamType type) {
  Value* v = find(name);
  if (!v && !controller_) {
    values_.push_back({std::string(name), type, 0});
    return &values_.back();
  }
  if (v && v->type == type) return v;
  // Warned once per name: the caller usually repeats the mistake every frame.
  std::string key = std::string(name) + "/" + std::string(paramTypeName(type));
  // The key includes the requested type, so setting "Speed" as int and as bool warns once for
  // each. warned_ survives a change of controller.
  if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
    warned_.push_back(key);
    log::warning("animator on " + gameObject().path() + ": " +
                 (v ? "parameter \"" + std::string(name) + "\" is " + std::string(paramTypeName(v->type)) + ", not " +
                          std::string(paramTypeName(type))
                    : "no " + std::string(paramTypeName(type)) + " parameter \"" + std::string(name) + "\""));
  }
  return nullptr;
}

void Animator::setInteger(std::string_view name, int value) {
  wake();
  if (Value* v = writable(name, AnimatorParamType::Int)) v->value = value;
}
void Animator::setFloat(std::string_view name, float value) {
  wake();
  if (Value* v = writable(name, AnimatorParamType::Float)) v->value = value;
}
void Animator::setBool(std::string_view name, bool value) {
  wake();
  if (Value* v = writable(name, AnimatorParamType::Bool)) v->value = value ? 1 : 0;
}
// The trigger stays set until a transition that tests it fires or resetTrigger clears it, so a
// state entered later can still consume it.
void Animator::setTrigger(std::string_view name) {
  wake();
  if (Value* v = writable(name, AnimatorParamType::Trigger)) v->value = 1;
}
void Animator::resetTrigger(std::string_view name) {
  wake();
  if (Value* v = writable(name, AnimatorParamType::Trigger)) v->value = 0;
}

int Animator::getInteger(std::string_view name) const {
  const Value* v = find(name);
  return v && v->type == AnimatorParamType::Int ? static_cast<int>(v->value) : 0;
}
float Animator::getFloat(std::string_view name) const {
  const Value* v = find(name);
  return v && v->type == AnimatorParamType::Float ? static_cast<float>(v->value) : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
  const Value* v = find(name);
  return v && v->type == AnimatorParamType::Bool && v->value != 0;
}
bool Animator::isTriggerSet(std::string_view name) const {
  const Value* v = find(name);
  return v && v->type == AnimatorParamType::Trigger && v->value != 0;
}
bool Animator::hasParameter(std::string_view name) const { return find(name) != nullptr; }

// Works before awake as well: awake sees that a state is current and does not replace it with the
// default one.
void Animator::play(std::string_view state, float normalizedTime) {
  const int index = controller_ ? controller_->findState(state) : -1;
  if (index < 0) {
    log::warning("animator on " + gameObject().path() + ": no state \"" + std::string(state) + "\"");
    return;
  }
  enterState(index, normalizedTime);
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return controller_ && current_ >= 0 ? controller_->states[current_].name : none;
}

float Animator::normalizedTime() const {
  if (!controller_ || current_ < 0) return 0;
  return static_cast<float>(stateSeconds() / controller_->states[current_].length);
}

int Animator::onStateEnter(std::function<void(const std::string&)> handler) {
  handlers_.push_back({nextHandler_, std::move(handler)});
  // Ids start at 1 and are not reused, so removing a handler twice cannot hit a newer one.
  return nextHandler_++;
}

void Animator::removeStateEnterHandler(int id) {
  std::erase_if(handlers_, [id](const Handler& h) { return h.id == id; });
}

// Makes the state current before calling the handlers, so they already see it through
// currentState(). index must be valid for controller_, which must not be null.
void Animator::enterState(int index, float normalizedTime) {
  wake();
  current_ = index;
  // Converts normalized time to seconds: 0.5 in a state 1.8 s long starts at 0.9 s. Negative
  // starts are raised to 0.
  time_ = std::max(0.0f, normalizedTime) * controller_->states[index].length;
  // Lets lateUpdate skip the time step in the frame of entry.
  enteredFrame_ = world().frame();
  // A handler may add or remove handlers, or enter another state.
  auto handlers = handlers_;
  // Holds the controller while handlers run, since one of them may set another. The copied list
  // means a handler removed during this round is still called in it.
  auto keep = controller_;
  const std::string name = keep->states[index].name;
  for (auto& h : handlers) h.fn(name);
}

// All conditions must hold, and the exit time too if there is one; an empty condition list passes.
bool Animator::holds(const AnimatorController::Transition& t) const {
  using Op = AnimatorController::Op;
  if (t.hasExitTime && normalizedTime() + kSlack < t.exitTime) return false;
  for (const auto& c : t.conditions) {
    const double v = values_[c.parameter].value;
    bool ok = false;
    switch (c.op) {
      case Op::Equal: ok = v == c.value; break;
      case Op::NotEqual: ok = v != c.value; break;
      case Op::Greater: ok = v > c.value; break;
      case Op::Less: ok = v < c.value; break;
      case Op::GreaterOrEqual: ok = v >= c.value; break;
      case Op::LessOrEqual: ok = v <= c.value; break;
      case Op::TriggerSet: ok = v != 0; break;
    }
    if (!ok) return false;
  }
  return true;
}

void Animator::awake() {
  ready_ = true;
  if (controller_ && current_ < 0) enterState(controller_->defaultState, 0);
}

void Animator::lateUpdate() {
  // With nothing to play there is nothing to step, so the animator leaves the frame until a
  // setter, play or a new controller wakes it.
  if (!controller_ || current_ < 0) return sleepIfStill();
  const auto& state = controller_->states[current_];
  if (enteredFrame_ != world().frame()) time_ += static_cast<double>(world().deltaTime()) * speed_ * state.speed;
  auto keep = controller_;
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& t : keep->transitions) {
      // Pass 0 takes transitions from any state except those into the current one; pass 1 takes
      // those leaving the current state.
      if (pass == 0 ? (t.from != -1 || t.to == current_) : t.from != current_) continue;
      if (!holds(t)) continue;
      // Triggers are consumed before the state is entered. A handler can then set the same trigger
      // again without losing it, and the indices are used before a handler could replace values_.
      for (const auto& c : t.conditions)
        if (c.op == AnimatorController::Op::TriggerSet) values_[c.parameter].value = 0;
      enterState(t.to, 0);
      return;
    }
  sleepIfStill();
}

// While asleep, adds the clock time since sleptAt_ scaled by both speeds: 2 s asleep at speed 1 in
// a state of speed 1.5 adds 3 s. It measures to the last late step, so the result matches what an
// animator still stepping would report.
double Animator::stateSeconds() const {
  if (!asleep_ || !controller_ || current_ < 0) return time_;
  const double since = sleepCounts_ ? world().lateStepTime() - sleptAt_ : 0;
  return time_ + since * speed_ * controller_->states[current_].speed;
}

void Animator::wake() {
  if (!asleep_) return;
  // Has to run while asleep_ is still true; afterwards stateSeconds returns time_ alone and the
  // slept time would be lost.
  time_ = stateSeconds();
  asleep_ = false;
  setIdle(false);
}

void Animator::sleepIfStill() {
  if (controller_ && current_ >= 0)
    for (const auto& t : controller_->transitions)
      if (t.hasExitTime && (t.from == current_ || (t.from == -1 && t.to != current_))) return;
  asleep_ = true;
  sleepCounts_ = true;
  sleptAt_ = world().time();
  setIdle(true);
}

void Animator::setSpeed(float speed) {
  // Banks the time so far at the old speed and restarts the count. After 2 s asleep at speed 1 and
  // 1 s at speed 2, a state of speed 1 is at 4 s, not 6. No wake is needed, as a sleeping state
  // has no exit time to reach.
  time_ = stateSeconds();
  if (asleep_) sleptAt_ = world().lateStepTime();
  speed_ = speed < 0 ? 0 : speed;
}

// A disabled animator's state time stands still, asleep or not.
void Animator::onEnable() {
  // Restarting the count at the last late step leaves the disabled span out of the state's time.
  sleepCounts_ = true;
  sleptAt_ = world().lateStepTime();
}

void Animator::onDisable() {
  // The slept time must be banked before sleepCounts_ is cleared, because stateSeconds adds
  // nothing once it is false.
  time_ = stateSeconds();
  sleepCounts_ = false;
}

void Animator::readFields(const TemplateFields& f) {
  std::string path;
  // The cache reports a broken asset once, while this message also names the place in the template
  // and repeats for each one that uses it.
  if (f.read("controller", path) && !path.empty() && !setController(path))
    log::error("animator: " + f.where() + ": controller " + path + " could not be loaded");
  float s = speed_;
  if (f.read("speed", s)) setSpeed(s);
}

ENGINE_COMPONENT(Animator);

}  // namespace engine
