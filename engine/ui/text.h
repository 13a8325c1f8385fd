#pragma once
// A line or block of text.
//
// Template fields: the graphic's ("color", "raycastTarget") and "text", "fontSize" (int),
// "alignment" ("UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
// "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"), "outline" (bool), "outlineColor",
// "outlineDistance" [x, y], "horizontalOverflow" ("Wrap": lines break at the rectangle's width and
// are cut at its sides; "Overflow": one line per paragraph, running past the sides),
// "verticalOverflow" ("Truncate": cut at the top and bottom; "Overflow": drawn past them).
#include <string>
#include <string_view>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  // Copied into the text already held (its storage reused); the same text changes nothing.
  void setText(std::string_view text) {
    if (text_ != text) text_.assign(text);
  }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a) { alignment_ = a; }

  bool outlineEnabled() const { return outline_; }
  void setOutlineEnabled(bool on) { outline_ = on; }
  Color outlineColor() const { return outlineColor_; }
  void setOutlineColor(Color c) { outlineColor_ = c; }
  Vec2 outlineDistance() const { return outlineDistance_; }
  void setOutlineDistance(Vec2 d) { outlineDistance_ = d; }

  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void setHorizontalOverflow(HorizontalWrapMode m) { horizontalOverflow_ = m; }
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void setVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }

 protected:
  void readFields(const TemplateFields& fields) override;

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  bool outline_ = false;
  Color outlineColor_ = Color::black();
  Vec2 outlineDistance_{1, -1};
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
};

}  // namespace engine
