#pragma once
// The loading screen between the level panel and the match: counts `LoadTime` whole seconds with
// a percentage ("0%" for the first second, the rising share, "100%" during the last), then
// reports the match start ("gt_start_play" with the level), starts the countdown (or opens the
// race tutorial on the first match), opens the play screen and closes itself. A configured time
// below 1 counts as 1, so the screen always ends.
//
// Template fields: "NumberToShow" (ref to a Text).
#include "core/UImain.h"
#include "engine/routine.h"

namespace engine {
class Text;
}

class NewUI_Loading : public UImain {
 public:
  static constexpr const char* kPath = "Assets/Resources/NewUI/UI_LoadIng/UI_Loading.prefab";
  static constexpr const char* kTutorial3 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao3.prefab";

  engine::Ref<engine::Text> NumberToShow;
  int LoadTime = 1;

  void GoNext();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void start() override;

 private:
  engine::Routine Timess(int TotalTime);
  void show(const std::string& s);
  bool done_ = false;
};
