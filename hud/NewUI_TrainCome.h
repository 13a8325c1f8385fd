#pragma once
// The train banner: slides in from the side when a city train arrives in the hall and shows the
// city, the gold and wood it brought and its first three goods (count, name and picture); it
// stays 5 s and slides out. A second train while a banner shows refreshes the texts and slides in
// again from the start; the first banner's timer still sends it out at its own time. A city row
// with fewer than three goods shows the ones it has and leaves the other places blank.
//
// Template fields: "tmpMeImage" (the banner), "CityName", "Grod", "Wood", "OneNumber1",
// "TwoNumber2", "TwoThree3", "NameNumber1", "NameNumber2", "NameNumber3" (texts), "Image1",
// "Image2", "Image3" (images).
#include "engine/component.h"
#include "engine/object.h"
#include "engine/tween.h"

namespace engine {
class Text;
class Image;
}  // namespace engine
struct ItemGKYangCHneg;

class NewUI_TrainCome : public engine::Component {
 public:
  static constexpr float kOffScreenX = 900;
  static constexpr float kShownX = 185;
  static constexpr float kSlideSeconds = 1;
  static constexpr float kStaySeconds = 5;

  static NewUI_TrainCome* ins;

  engine::ObjectRef tmpMeImage;
  engine::Ref<engine::Text> CityName, Grod, Wood;
  engine::Ref<engine::Text> OneNumber1, TwoNumber2, TwoThree3;
  engine::Ref<engine::Text> NameNumber1, NameNumber2, NameNumber3;
  engine::Ref<engine::Image> Image1, Image2, Image3;
  engine::TweenRef tmpMEcANgO;  // the running slide-in

  void CnaShowMe(const ItemGKYangCHneg& city);

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void awake() override;
  void onDestroy() override;
};
