#pragma once
// A city's card on the map: its three specialties, unlocked one by one as the city's levels are
// won, and what its train brings on each trip once the city is cleared.
//
//   saved level                 first    second   third    gold / wood per trip
//   = third level (s2)          shown    shown    locked   "0"
//   = second level (s1)         shown    locked   locked   "0"
//   -1 or past s2 (cleared)     shown    shown    shown    GoldNumber / WoodNumber
//   otherwise                   locked   locked   locked   "0"
//
// A shown specialty has the picture and name of its goods row, a locked one the map's locked
// sprite and "未解锁". A card without a usable city row shows everything locked.
//
// Template fields: "One", "Two", "Three" (refs to the pictures' Images), "Name1", "Name2",
// "Name3" (refs to their Texts), "Money", "Wood" (refs to Texts), "CloseMe" (ref to a Button).
#include "core/config/progress_rows.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class NewUI_SunToDiTuCity;

class NewUI_CanShowSunToCity : public engine::Component {
 public:
  static constexpr const char* kLocked = "未解锁";

  engine::Ref<NewUI_SunToDiTuCity> MyFather;
  ItemGKYangCHneg tmpMEData;
  bool hasData = false;  // tmpMEData holds a usable city row
  engine::Ref<engine::Image> One, Two, Three;
  engine::Ref<engine::Text> Name1, Name2, Name3;
  engine::Ref<engine::Text> Money, Wood;
  engine::Ref<engine::Button> CloseMe;

  // Fills the card for the saved level and shows it.
  void ShowME();

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
};
