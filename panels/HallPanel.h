#pragma once
// A hall overlay that lives inside the HUD's interface and is shown and hidden, never created: the
// facility panels the tap router opens, the two side drawers and the level panel. The HUD's
// close-everything closes every one that is open. Each overlay's own class derives from this and
// takes its place in the HUD template.
#include "engine/component.h"

class HallPanel : public engine::Component {
 public:
  // Opens (slides in) the overlay.
  virtual void ShowME() = 0;
  // Closes it; nothing when it is closed already.
  virtual void CloseME() = 0;
  // Whether it is open (or opening), the test the close-everything makes.
  virtual bool IsOpen() const = 0;
};
