/*
 * Shows integers as rows of digit images. splitNum cuts a value into digits, NumFont maps each
 * digit to a sprite name, and the two number components place the sprites: UINumber fills a fixed
 * list of images from its template, while UINumberX creates images as needed and spaces them
 * itself. UINumGun drives either one through SetValue, rolling from a start to an end value over
 * time. Negative values are shown as 0.
 */
#include "framework/ui_num.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/object.h"
#include "engine/template.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace VURovev::UI {

ENGINE_COMPONENT(NumFont);
ENGINE_COMPONENT(UINumber);
ENGINE_COMPONENT(UINumberX);
ENGINE_COMPONENT(UINumGun);

std::optional<std::string> NumFont::NumSprite(int64_t num) const {
  // Anything but a single digit has no sprite, and spriteOf turns that into an empty name.
  if (num < 0 || num > 9) return std::nullopt;
  return nums_[num];
}

void NumFont::SetSprite(const std::string& num, std::string sprite) {
  if (num.size() == 1 && num[0] >= '0' && num[0] <= '9') nums_[num[0] - '0'] = std::move(sprite);
}

void NumFont::readFields(const engine::TemplateFields& f) {
  for (int i = 0; i < 10; ++i) f.read("num_" + std::to_string(i), nums_[i]);
}

void NumFont::onDestroy() {
  for (auto& s : nums_) s.clear();
}

// Digits are cut off the low end and put in front: 305 yields 5, then 0, then 3, giving {3, 0, 5}.
// Zero gives one digit, and a negative number gives negative digits, which is why callers clamp
// first.
std::vector<int64_t> UINumBase::splitNum(int64_t num) {
  std::vector<int64_t> digits;
  if (num == 0) return {0};
  while (true) {
    digits.insert(digits.begin(), num % 10);
    if (num >= -9 && num <= 9) break;
    num /= 10;
  }
  return digits;
}

namespace {
std::string spriteOf(const engine::Ref<NumFont>& font, int64_t digit) {
  NumFont* f = font.get();
  if (!f) return {};
  return f->NumSprite(digit).value_or("");
}
}  // namespace

void UINumber::SetValue(int64_t v) {
  // An unchanged value skips the redraw; SetNum redraws regardless and leaves _value alone.
  if (v == _value) return;
  _value = v;
  SetNum(v);
}

void UINumber::SetNum(int64_t num) {
  std::vector<int64_t> digits = splitNum(std::max<int64_t>(0, num));
  const size_t n = numbers.size();
  const size_t count = std::min(digits.size(), n);
  auto show = [&](size_t image, std::optional<int64_t> digit) {
    engine::Image* img = numbers[image].get();
    if (!img) return;
    img->gameObject().setActive(digit.has_value());
    if (digit) img->setSprite(spriteOf(font, *digit));
  };
  // With five images and the value 42, right alignment puts 4 and 2 on images 3 and 4, and images
  // 0 to 2 show 0 or are hidden, depending on showZreo. Otherwise the digits take images 0 and 1
  // and the rest are hidden.
  if (align == AlignType::rihgt) {
    for (size_t i = 0; i < count; ++i) show(n - count + i, digits[i]);
    for (size_t i = 0; i < n - count; ++i) show(i, showZreo ? std::optional<int64_t>(0) : std::nullopt);
  } else {
    for (size_t i = 0; i < count; ++i) show(i, digits[i]);
    for (size_t i = count; i < n; ++i) show(i, std::nullopt);
  }
}

void UINumber::readFields(const engine::TemplateFields& f) {
  int a = 0;
  if (f.read("align", a)) align = static_cast<AlignType>(a);
  font = f.component<NumFont>("font");
  // Cleared so that a second read replaces the list instead of extending it.
  numbers.clear();
  for (engine::Image* img : f.components<engine::Image>("numbers")) numbers.emplace_back(img);
  f.read("showZreo", showZreo);
}

void UINumberX::SetValue(int64_t v) {
  if (v == _value) return;
  _value = v;
  SetNum(v);
}

// Takes over the children already present, once, before the first digit is drawn. A child without
// an Image leaves a null entry, which SetNum fills with a new image when that position is needed.
void UINumberX::Init() {
  if (inited) return;
  inited = true;
  for (engine::GameObject* child : gameObject().children()) numbers.emplace_back(child->getComponent<engine::Image>());
}

engine::Image* UINumberX::CreatImgae(const std::string& name) {
  engine::GameObject& o = world().createObject(name, &gameObject());
  o.setLayer(gameObject().layer());
  o.transform().setLocalScale({1, 1, 1});
  engine::RectTransform::ensure(o);
  return &o.addComponent<engine::Image>();
}

void UINumberX::SetNum(int64_t num) {
  Init();
  std::vector<int64_t> digits = splitNum(std::max<int64_t>(0, num));
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    if (numbers.size() < i + 1)
      numbers.emplace_back(CreatImgae(std::to_string(i)));
    else if (!numbers[i].get())
      numbers[i] = CreatImgae(std::to_string(i));
    float x = 1;
    const float fi = static_cast<float>(i), fn = static_cast<float>(n);
    // With space 20 and three digits, x runs -40, -20, 0 for right, -20, 0, 20 for center and 0,
    // 20, 40 for left.
    switch (align) {
      case AlignType::rihgt: x = space * (fi + 1 - fn); break;
      case AlignType::center: x = space * (fi - (fn * 0.5f - 0.5f)); break;
      case AlignType::left: x = space * fi; break;
    }
    engine::Image* img = numbers[i].get();
    img->setEnabled(true);
    img->transform().setLocalPosition({x, 1, 1});
    img->setSprite(spriteOf(font, digits[i]));
    // Follows setSprite, so the size is that of the new digit.
    img->setNativeSize();
  }
  // Spare images are only disabled, ready for a longer number later.
  for (size_t i = n; i < numbers.size(); ++i)
    if (engine::Image* img = numbers[i].get()) img->setEnabled(false);
}

void UINumberX::readFields(const engine::TemplateFields& f) {
  int a = 0;
  if (f.read("align", a)) align = static_cast<AlignType>(a);
  font = f.component<NumFont>("font");
  f.read("space", space);
}

// Shows the start value at once; the roll itself waits for GunDong. A t of -1 keeps the current
// duration.
void UINumGun::SetData(int start, int end, float t) {
  startValue = start;
  endValue = end;
  if (t != -1) time = t;
  if (UINumBase* n = num.get()) n->SetValue(start);
}

void UINumGun::GunDong() {
  open = true;
  endTime = world().time() + time;
}

void UINumGun::update() {
  if (!open) return;
  // A roll of no time lands on its end value at once.
  double t = time > 0 ? 1.0 - (endTime - world().time()) / time : 1.0;
  // Pinning t to 1 makes the last step land exactly on endValue before the roll stops.
  if (t >= 1) {
    t = 1;
    open = false;
  }
  t = std::clamp(t, 0.0, 1.0);
  double value = startValue + (static_cast<double>(endValue) - startValue) * t;
  if (UINumBase* n = num.get()) n->SetValue(static_cast<int64_t>(std::trunc(value)));
}

void UINumGun::readFields(const engine::TemplateFields& f) {
  num = f.component<UINumBase>("num");
  f.read("time", time);
}

}  // namespace VURovev::UI
