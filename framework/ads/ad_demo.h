#pragma once
// A test screen for the ad center: an ad center of its own (no addresses, no analytics) over the
// local rule configuration, and one button per configured rule, 30 units apart, whose caption
// follows the rule's state: "Load:<id>" (pressed: loads it), "Loading:<id>" (pressed: loads it
// again) and "Play:<id>" (pressed: plays it and goes back to "Load:"). Results are written to the
// engine's log. The screen is the template "Demo/ADDemo"; each button comes from
// "Demo/ADDemoButton" and is placed under the object the field "list" names.
#include <map>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "framework/ads/ad_center.h"

namespace VURovev::AD {

class ADDemo : public engine::Component {
 public:
  static constexpr float kSpace = 30;

  std::unique_ptr<ADCenter> adCenter;
  std::map<int, int> stateDic;  // rule id -> 0 not loaded, 2 loading, 1 loaded
  engine::ObjectRef list;
  std::string buttonTemplate = "Demo/ADDemoButton";

  void OnLoadResult(int id, const std::string& e);
  void OnResult(int id, const std::string& e);
  // What pressing the rule's button does.
  void Press(int id);
  // The caption the rule's button shows now.
  std::string Caption(int id) const;

 protected:
  void awake() override;
  void update() override;
  void onDestroy() override;
  void readFields(const engine::TemplateFields& fields) override;

 private:
  void buildButtons();
  void refreshCaptions();
  std::map<int, engine::ObjectRef> buttons_;
};

}  // namespace VURovev::AD
