#pragma once
// How many screen pixels a canvas unit takes, from a reference resolution.
//
// Template fields: "referenceResolution" [w, h], "match" (0 width .. 1 height).
//
// The reference is 768 x 432 (768 units wide at 16:9). The scale factor is
//   2 ^ lerp(log2(screenW / refW), log2(screenH / refH), match)
// so match 0 keeps the canvas 768 units wide with a height that follows the screen's aspect
// (1920 x 1080: factor 2.5, canvas 768 x 432; 2400 x 1080: factor 3.125, canvas 768 x 345.6), and
// match 1 keeps it 432 units high (2400 x 1080: factor 2.5, canvas 960 x 432).
// matchHeightOnWideScreens sets match 1 when the screen is wider than 16:9 (width / height, in
// single precision, above 1.7777778), which keeps the full 432 units of height on long phones;
// at exactly 16:9 and on narrower screens the match stays as it was.
#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  static constexpr float kReferenceWidth = 768.0f;
  static constexpr float kReferenceHeight = 432.0f;
  static constexpr float kWideAspect = 1.7777778f;

  CanvasScaler() { changed(); }

  Vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vec2 r);
  float match() const { return match_; }
  void setMatch(float m);

  float scaleFactorFor(const ScreenSize& screen) const;
  static bool isWideScreen(const ScreenSize& screen);
  // Match height when the screen is wider than 16:9; answers whether it did.
  bool matchHeightOnWideScreens(const ScreenSize& screen);

 protected:
  void awake() override { changed(); }
  void onEnable() override { changed(); }
  void onDisable() override { changed(); }
  void onDestroy() override { changed(); }
  void readFields(const TemplateFields& fields) override;

 private:
  // The canvases are fitted again with the new scale.
  void changed();
  Vec2 reference_{kReferenceWidth, kReferenceHeight};
  float match_ = 0;
};

}  // namespace engine
