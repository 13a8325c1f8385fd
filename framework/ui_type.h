#pragma once
// The layers panels live in, drawn from HUDUI at the back to TopUI at the front.
#include <array>
#include <cstdint>
#include <string_view>

namespace VURovev::UI {

enum class UIType : int32_t {
  HUDUI = 0,
  SceneBack = 1,
  SceneUI = 2,
  WindowUI = 100,
  WarningUI = 200,
  BannerUI = 300,
  LoadingUI = 400,
  DisplayUI = 500,
  TopUI = 600,
};

inline constexpr std::array<UIType, 9> kAllUITypes = {
    UIType::HUDUI,     UIType::SceneBack, UIType::SceneUI,   UIType::WindowUI, UIType::WarningUI,
    UIType::BannerUI,  UIType::LoadingUI, UIType::DisplayUI, UIType::TopUI};

std::string_view UITypeName(UIType type);

}  // namespace VURovev::UI
