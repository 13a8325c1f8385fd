#pragma once
// One page of the intro comic ("NewUI/UI_ManHua.prefab"). Each press of the page's button shows
// its next panel; once every panel shows, the next press turns to the next page, and on the last
// page (page 4) it opens the hall HUD, marks the comic seen and removes the comic.
//
// Template fields: "ShowME" (ref: the button over the page), "TMPmeALLmANhuA" (refs: the page's
// panels, in order), "tmpNext" (ref: the next page), "TMPmefather" (ref: the comic's root),
// "MyID" (the page number).
#include <vector>

#include "core/UImain.h"
#include "engine/object.h"

class NewUI_ManHuaMain : public UImain {
 public:
  static constexpr int kLastPage = 4;

  engine::ObjectRef ShowME;
  std::vector<engine::ObjectRef> TMPmeALLmANhuA;
  engine::ObjectRef tmpNext;
  engine::ObjectRef TMPmefather;
  int MyID = 0;
  int aDDme = 0;

  void ShowMEbUTTON();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void start() override;
};
