#pragma once
// A sprite drawn in a rectangle, optionally filled in part (progress bars, radial timers).
//
// Template fields: the graphic's ("color", "raycastTarget") and "sprite" (name), "imageType" ("Simple",
// "Sliced", "Tiled", "Filled"), "fillMethod" ("Horizontal", "Vertical", "Radial90", "Radial180",
// "Radial360"), "fillOrigin" (int), "fillAmount" (0..1), "fillClockwise" (bool), "preserveAspect"
// (bool), "setNativeSize" (bool: size the rectangle from the sprite manifest once the fields are
// read).
//
// The fill amount is held in [0, 1]. An image with no sprite draws its colour.
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  const std::string& sprite() const { return sprite_; }
  // Copied into the name already held (its storage reused); the same name changes nothing.
  void setSprite(std::string_view name) {
    if (sprite_ != name) sprite_.assign(name);
  }
  ImageType type() const { return type_; }
  void setType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int o) { fillOrigin_ = o; }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool on) { fillClockwise_ = on; }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }

  // Sizes the rectangle to the sprite's pixel size from the sprite manifest, collapsing the
  // anchors onto anchorMin. False (and logged) when there is no sprite or the manifest lacks it.
  bool setNativeSize();

 protected:
  void awake() override;
  void readFields(const TemplateFields& fields) override;

 private:
  std::string sprite_;
  bool nativeSizeOnAwake_ = false;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1;
  bool fillClockwise_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
