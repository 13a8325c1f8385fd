/*
 * Gathers asset paths as compile-time string views over literals, so a view taken from here stays
 * valid for the whole run. Nothing here checks that a path exists: a wrong one shows up only when
 * something loads it.
 */
#pragma once
// Paths of the game's panels and list-item templates.
#include <string_view>

struct Define {
  Define() = delete;
  // GameMain.cpp spells out this path and those of UI_ManHua, UI_Start and UI_Text again as its
  // own constants, so moving one of these assets means changing both places.
  static constexpr std::string_view UIhandPlayer = "Assets/Resources/UI/UIhandPlayer.prefab";
  static constexpr std::string_view UI_ManHua = "Assets/Resources/NewUI/UI_ManHua.prefab";
  static constexpr std::string_view UI_Start = "Assets/Resources/NewUI/UIStrot.prefab";
  static constexpr std::string_view UI_Win = "Assets/Resources/UI/UIOverWin.prefab";
  static constexpr std::string_view UI_Lose = "Assets/Resources/UI/UIOverLose.prefab";
  static constexpr std::string_view UI_Text = "Assets/Resources/UI/TextToPlaye.prefab";
  // From here to ui_RenWu13 the paths leave out the "Assets/Resources/" prefix and the ".prefab"
  // ending that the panel paths carry; the two forms are not interchangeable as strings.
  static constexpr std::string_view ui_SuiPianZilei = "NewUI/ui_suipianchuangkou/RenwuDanYuan";
  static constexpr std::string_view ui_SuiPianZilei2 = "NewUI/ui_suipianchuangkou/JiChuDanYuan";
  static constexpr std::string_view ui_SuiPianZilei3 = "NewUI/ui_suipianchuangkou/GaoJiDanYuan";
  static constexpr std::string_view ui_RenWu1 = "NewUI/UIrenwuzilei/RenwuDanYuan";
  static constexpr std::string_view ui_RenWu12 = "NewUI/UIrenwuzilei/chengjiuDanYuan";
  static constexpr std::string_view ui_RenWu13 = "NewUI/UIrenwuzilei/RIChangDanYuan";
  static constexpr std::string_view UI_Loading = "Assets/Resources/NewUI/UI_LoadIng/UI_Loading.prefab";
  static constexpr std::string_view UI_YinDao1 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao1.prefab";
  static constexpr std::string_view UI_YinDao2 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao2.prefab";
  static constexpr std::string_view UI_YinDao3 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao3.prefab";
  static constexpr std::string_view UI_YinDao4 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao4.prefab";
  static constexpr std::string_view UI_YinDao5 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao5.prefab";
  // Listed before 6, but each name still matches the number in its path.
  static constexpr std::string_view UI_YinDao7 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao7.prefab";
  static constexpr std::string_view UI_YinDao6 = "Assets/Resources/NewUI/UI_XinShouYindao/XinSHouYinDao6.prefab";
};
