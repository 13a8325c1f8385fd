#pragma once
// Animation controllers: named states with clip lengths, chosen by plain parameters through
// transitions. A controller is a JSON asset under Anim/:
//
//   { "parameters": { "Index": "int", "Speed": { "type": "float", "default": 1 },
//                     "Running": "bool", "Jump": "trigger" },
//     "defaultState": "Idle",
//     "states": { "Idle": { "length": 1.0 }, "Walk": { "length": 0.8, "speed": 1.5 },
//                 "Wave": { "length": 1.8 } },
//     "transitions": [
//       { "from": "any", "to": "Walk", "when": [ { "param": "Index", "op": "==", "value": 1 } ] },
//       { "from": "Walk", "to": "Idle", "when": [ { "param": "Index", "op": "==", "value": 0 } ] },
//       { "from": "Idle", "to": "Wave", "when": [ { "param": "Jump" } ] },
//       { "from": "Wave", "to": "Idle", "exitTime": 1.0 } ] }
//
// Conditions: int and float parameters compare with "==", "!=", ">", "<", ">=", "<="; bools with
// "==" (the default) or "!=" against true or false; a trigger condition names only the trigger,
// which the transition that fires consumes. A transition fires when all its conditions hold and,
// with an exit time, once the state's normalized time has reached it. A state without a length
// counts as 1 s long.
//
// Stepping: the animator steps in the late step, so parameters set anywhere earlier in the frame
// take effect in that frame. Transitions from "any" are tried first, then those of the current
// state, in the listed order; one fires per frame, and "any" never re-enters the current state.
// A state's time counts from the frame after it is entered. An animator whose state has no way
// out but a parameter change (no exit time) leaves the frame until a parameter is set or a state
// is played; its state's time is then worked out from the clock when asked.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"
#include "engine/free_blocks.h"

namespace engine {

class Assets;

enum class AnimatorParamType { Int, Float, Bool, Trigger };

// A parsed controller asset.
struct AnimatorController {
  struct Parameter {
    std::string name;
    AnimatorParamType type = AnimatorParamType::Int;
    double defaultValue = 0;
  };
  struct State {
    std::string name;
    float length = 1;  // seconds of the state's clip
    float speed = 1;
  };
  enum class Op { Equal, NotEqual, Greater, Less, GreaterOrEqual, LessOrEqual, TriggerSet };
  struct Condition {
    int parameter = 0;
    Op op = Op::Equal;
    double value = 0;
  };
  struct Transition {
    int from = -1;  // -1: from any state
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 0;  // normalized time of the source state
  };

  std::string source;
  std::vector<Parameter> parameters;
  std::vector<State> states;
  int defaultState = 0;
  std::vector<Transition> transitions;

  int findState(std::string_view name) const;
  int findParameter(std::string_view name) const;

  // Checks a controller; throws AssetError naming the file and the entry.
  static std::shared_ptr<const AnimatorController> parse(const nlohmann::json& asset, std::string_view source);
  static std::shared_ptr<const AnimatorController> loadOrThrow(Assets& assets, std::string_view path);
};

// Template fields: "controller" (asset path, "Anim/Passenger"), "speed".
class Animator : public Component {
 public:
  // False, logged, when the asset is missing or malformed; the animator then keeps plain values.
  bool setController(std::string_view path);
  void setController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  // Parameters. With a controller, names it does not declare (or of another type) are refused
  // with a warning; without one, the first set of a name declares it, so a character whose art
  // is not authored still carries its values.
  void setInteger(std::string_view name, int value);
  void setFloat(std::string_view name, float value);
  void setBool(std::string_view name, bool value);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  // The value, or 0 / false for an unknown name or another type.
  int getInteger(std::string_view name) const;
  float getFloat(std::string_view name) const;
  bool getBool(std::string_view name) const;
  bool isTriggerSet(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  // Enters a state at once (again, when it is current); logged and ignored for an unknown name.
  void play(std::string_view state, float normalizedTime = 0);
  // The current state's name; empty without a controller.
  const std::string& currentState() const;
  bool isInState(std::string_view state) const { return !currentState().empty() && currentState() == state; }
  // Time in the current state over its length; above 1 once a state has played through.
  float normalizedTime() const;
  float stateTime() const { return static_cast<float>(stateSeconds()); }

  float speed() const { return speed_; }
  void setSpeed(float speed);

  // Called with the state's name whenever a state is entered (also the default one and re-entries).
  int onStateEnter(std::function<void(const std::string&)> handler);
  void removeStateEnterHandler(int id);

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void lateUpdate() override;
  void readFields(const TemplateFields& fields) override;

 private:
  struct Value {
    std::string name;
    AnimatorParamType type;
    double value;
  };
  Value* find(std::string_view name);
  const Value* find(std::string_view name) const;
  Value* writable(std::string_view name, AnimatorParamType type);
  void enterState(int index, float normalizedTime);
  bool holds(const AnimatorController::Transition& t) const;
  // The current state's time, the frames spent out of the frame counted in.
  double stateSeconds() const;
  // Counts the time spent out of the frame into time_ and puts the animator back in the frame.
  void wake();
  // Leaves the frame when only a parameter change can move the current state on.
  void sleepIfStill();

  std::shared_ptr<const AnimatorController> controller_;
  KeptVector<Value> values_;  // kept memory: animators come and go with the hall's people
  std::vector<std::string> warned_;
  int current_ = -1;
  double time_ = 0;
  int64_t enteredFrame_ = -1;
  // Out of the frame since the clock read sleptAt_ (the late step that sent it out, or the last
  // one before it was enabled again); time_ holds the state's time up to then.
  bool asleep_ = false;
  bool sleepCounts_ = false;  // enabled: the time out of the frame counts
  double sleptAt_ = 0;
  float speed_ = 1;
  struct Handler {
    int id;
    std::function<void(const std::string&)> fn;
  };
  std::vector<Handler> handlers_;
  int nextHandler_ = 1;
  bool ready_ = false;  // awake has run: a new controller enters its default state at once
};

}  // namespace engine
