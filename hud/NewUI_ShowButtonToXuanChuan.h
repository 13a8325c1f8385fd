#pragma once
// The promotion button: pressed when ready, it sends a burst of passengers into the station and
// cools down for the promotion row's interval (the hall counts the cooldown down into `ShowTime`
// and makes the button ready again at 0). Before tutorial step 4 is done it waits, grey and
// disabled; every launch after step 4 starts with a cooldown.
//
// Template fields: "CanGoShow" (the button), "ShowLongGu" (ready art), "ShowHui" (grey art),
// "ShowTime" (cooldown text), "ShowNUMBER" (burst size text), "TimeImage", "NumberToPeopleImage".
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Text;
}

class NewUI_ShowButtonToXuanChuan : public engine::Component {
 public:
  engine::ObjectRef CanGoShow;
  engine::ObjectRef ShowLongGu, ShowHui;
  engine::Ref<engine::Text> ShowTime, ShowNUMBER;
  engine::ObjectRef TimeImage, NumberToPeopleImage;

  // Both make the button ready: tutorial step 4 calls the first, the cooldown's end the second.
  void XinShow();
  void ChangeMeDiate();
  // The button's press.
  void ButtonCHANGE();
  bool ready() const;

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void start() override;

 private:
  void cooling(bool showTime);
};
