#pragma once
// Whole numbers shown with one image per decimal digit, the pictures taken from a font of ten
// sprites, and a roll from one value to another over a time.
//
//   NumFont     fields "num_0" ... "num_9": the sprite names of the digits
//   UINumber    fields "align" (0 right, 1 left), "font" {ref}, "numbers" [{ref}...], "showZreo":
//               a fixed row of digit images
//   UINumberX   fields "align" (0 right, 1 centre, 2 left), "font" {ref}, "space": its children's
//               images, placed space apart and made on demand
//   UINumGun    fields "num" {ref to a number widget}, "time"
// Negative numbers show as 0.
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class Image;
}

namespace VURovev::UI {

class NumFont : public engine::Component {
 public:
  // The sprite of the digit, or none outside 0 to 9.
  std::optional<std::string> NumSprite(int64_t num) const;
  // "0" to "9" replace that digit's sprite; any other text is ignored.
  void SetSprite(const std::string& num, std::string sprite);

 protected:
  void readFields(const engine::TemplateFields& f) override;
  void onDestroy() override;

 private:
  std::string nums_[10];
};

class UINumBase : public engine::Component {
 public:
  virtual int64_t Value() const { return value_; }
  virtual void SetValue(int64_t v) { value_ = v; }
  // The decimal digits, most significant first; [0] for 0.
  static std::vector<int64_t> splitNum(int64_t num);

 private:
  int64_t value_ = 0;
};

class UINumber : public UINumBase {
 public:
  enum class AlignType { rihgt = 0, left = 1 };

  int64_t Value() const override { return _value; }
  void SetValue(int64_t v) override;
  void SetNum(int64_t num);

  AlignType align = AlignType::rihgt;
  engine::Ref<NumFont> font;
  std::vector<engine::Ref<engine::Image>> numbers;
  bool showZreo = false;

 protected:
  void readFields(const engine::TemplateFields& f) override;

 private:
  int64_t _value = INT64_MIN;
};

class UINumberX : public UINumBase {
 public:
  enum class AlignType { rihgt = 0, center = 1, left = 2 };

  int64_t Value() const override { return _value; }
  void SetValue(int64_t v) override;
  void SetNum(int64_t num);
  // Once: the image of each child, in child order (an empty entry for a child without one).
  void Init();
  engine::Image* CreatImgae(const std::string& name);
  const std::vector<engine::Ref<engine::Image>>& Numbers() const { return numbers; }

  AlignType align = AlignType::rihgt;
  engine::Ref<NumFont> font;
  float space = 0;

 protected:
  void readFields(const engine::TemplateFields& f) override;

 private:
  std::vector<engine::Ref<engine::Image>> numbers;
  bool inited = false;
  int64_t _value = INT64_MIN;
};

class UINumGun : public engine::Component {
 public:
  // Shows start; a time of -1 keeps the stored one.
  void SetData(int start, int end, float t);
  // Rolls from start to end over the time, landing exactly on end.
  void GunDong();
  bool Rolling() const { return open; }

  engine::Ref<UINumBase> num;
  float time = 0;

 protected:
  void update() override;
  void readFields(const engine::TemplateFields& f) override;

 private:
  int startValue = 0;
  int endValue = 0;
  double endTime = 0;
  bool open = false;
};

}  // namespace VURovev::UI
