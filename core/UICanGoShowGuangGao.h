#pragma once
// The toast: a banner for short messages to the player. Each message slides the banner up to
// local y 300 over 0.5 s and hides it when it arrives; a new message takes over from wherever the
// banner stands.
#include <string>

#include "core/UImain.h"
#include "engine/tween.h"

namespace engine {
class Text;
}

class UICanGoShowGuangGao : public UImain {
 public:
  static UICanGoShowGuangGao* ins;

  engine::Ref<engine::Text> tmpOnes;
  engine::TweenRef tmp;

  VURovev::UI::UIType UIType() const override { return VURovev::UI::UIType::BannerUI; }
  void CanGoShow(const std::string& tmpOness);

 protected:
  void awake() override;
  void start() override;
  void onDestroy() override;
  void readFields(const engine::TemplateFields& fields) override;
};
