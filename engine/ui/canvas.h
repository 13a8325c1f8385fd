#pragma once
// A canvas draws the widgets below it as one screen-overlay layer.
//
// Template fields: "sortingOrder" (int), "overrideSorting" (bool).
//
// A root canvas (no canvas above it) covers the screen: it sets its own transform so that world
// space is screen pixels (origin bottom-left), its scale to the scale factor of its CanvasScaler
// (1 without one), and its rectangle to the screen size in canvas units. A nested canvas is an
// ordinary rectangle of its parent; with overrideSorting it takes its own sorting order, else it
// sorts with the canvas above. Higher sorting orders are drawn over lower ones and take pointer
// input first. A disabled canvas shows nothing below it and takes no input.
//
// Creating a canvas installs the world's interface event system.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas : public Component {
 public:
  Canvas();
  ~Canvas() override;
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void setOverrideSorting(bool on) { overrideSorting_ = on; }

  bool isRootCanvas() const;
  Canvas* parentCanvas() const;
  Canvas* rootCanvas() const;
  // The sorting order the canvas is drawn with (its own when root or overriding).
  int effectiveSortingOrder() const;
  // Screen pixels per canvas unit (the root canvas's).
  float scaleFactor() const;
  // The root canvas's size in canvas units (screen size / scale factor); a nested canvas's
  // rectangle size.
  Vec2 size() const;
  // Places a root canvas over the current screen; the event system does it every frame.
  void fitToScreen();

 protected:
  void awake() override;
  void onEnable() override;
  void onDestroy() override;
  void readFields(const TemplateFields& fields) override;

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  // The layout and the canvas's placement as of the last fit to the screen.
  RectTransform::LayoutStamp fittedAt_;
  uint32_t fittedPlacement_ = 0;
};

}  // namespace engine
