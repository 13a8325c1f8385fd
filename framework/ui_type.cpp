/*
 * Turns a layer value into its name by a switch; a number that matches no enumerator, such as 3
 * cast to UIType, ends up at "Unknown".
 */
#include "framework/ui_type.h"

namespace VURovev::UI {

std::string_view UITypeName(UIType type) {
  switch (type) {
    case UIType::HUDUI: return "HUDUI";
    case UIType::SceneBack: return "SceneBack";
    case UIType::SceneUI: return "SceneUI";
    case UIType::WindowUI: return "WindowUI";
    case UIType::WarningUI: return "WarningUI";
    case UIType::BannerUI: return "BannerUI";
    case UIType::LoadingUI: return "LoadingUI";
    case UIType::DisplayUI: return "DisplayUI";
    case UIType::TopUI: return "TopUI";
  }
  return "Unknown";
}

}  // namespace VURovev::UI
