#pragma once
// The hidden object that ticks the Delay timers once per frame with the frame's duration.
#include "engine/component.h"

namespace VURovev::Common {

class DelayMono : public engine::Component {
 protected:
  void update() override;
  void onDestroy() override;
};

}  // namespace VURovev::Common
