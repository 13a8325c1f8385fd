/*
 * Reads an image's template fields, keeps its fill amount in range and can size its rectangle to
 * the sprite. A native size asked for in the template is only noted at first and applied on
 * waking.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/world.h"
#include "engine/ui/enum_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_manifest.h"

namespace engine {

ENGINE_COMPONENT(Image);

void Image::setFillAmount(float amount) {
  // std::clamp hands a NaN back unchanged, so NaN is turned into 0 first; 1.7 becomes 1.
  fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

bool Image::setNativeSize() {
  if (sprite_.empty()) {
    log::warning("image " + gameObject().path() + ": no sprite to take a native size from");
    return false;
  }
  auto size = world().service<SpriteManifest>().size(sprite_);
  if (!size) {
    log::warning("image " + gameObject().path() + ": sprite '" + sprite_ + "' is not in " + SpriteManifest::kPath);
    return false;
  }
  RectTransform& rt = rectTransform();
  // With both anchors on one point the parent's size drops out, and the size delta alone is the
  // size: a 64 by 32 sprite gives a delta of 64 by 32.
  rt.setAnchorMax(rt.anchorMin());
  rt.setSizeDelta(*size);
  return true;
}

void Image::readFields(const TemplateFields& f) {
  Graphic::readFields(f);
  f.read("sprite", sprite_);
  readEnumField(f, "imageType", type_,
                {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled},
                 {"Filled", ImageType::Filled}});
  readEnumField(f, "fillMethod", fillMethod_,
                {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                 {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
                 {"Radial360", FillMethod::Radial360}});
  f.read("fillOrigin", fillOrigin_);
  float amount;
  // Goes through the setter so that template values are clamped too.
  if (f.read("fillAmount", amount)) setFillAmount(amount);
  f.read("fillClockwise", fillClockwise_);
  f.read("preserveAspect", preserveAspect_);
  f.read("setNativeSize", nativeSizeOnAwake_);
}

void Image::awake() {
  Graphic::awake();
  // After every field of the template, so a rectangle read later does not undo it.
  if (nativeSizeOnAwake_) setNativeSize();
  nativeSizeOnAwake_ = false;
}

}  // namespace engine
